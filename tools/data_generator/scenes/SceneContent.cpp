/*
 * Turns a SceneContent description into level data. Resolver places the backdrop, then the layers
 * and items: fixed pictures first reserve their grid cells, the rest fill the grid, and anchored
 * layers come last. It then orders everything for drawing, and check_tickets, check_animations and
 * check_group_fragments add their errors to the same list. add_scene_content throws if any error
 * was found; otherwise it writes each layer's picture, the shared selection masks, the layout, the
 * animations, the sounds and the segment size. scene_content_errors and scene_layers resolve a
 * scene the same way without writing anything, and append_scene_dictionary adds plural forms to a
 * dictionary text.
 */
#include "scenes/SceneContent.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "DataFolders.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/system_tools/Utf8.h"
#include "scenes/SceneGrid.h"
#include "scenes/TicketLayerCheck.h"

namespace kq::data_generator {

namespace {

// Chooses what add_scene_content writes as the texture: a titled picture for backdrop and picture,
// a 4×4 colour fill for plain, and a shared 8×8 picture for shadow.
enum class Kind
{
    backdrop,
    picture,
    plain,
    shadow,
};

// A resolved layer together with what its picture needs; m_mask is set only for input layers that
// are not plain.
struct Placed
{
    LayoutLayer m_layer;
    Kind m_kind = Kind::picture;
    std::wstring m_text;
    Rgb m_ground;
    Rgb m_ink;
    int32_t m_font_size = 18;
    bool m_mask = false;
};

// Holds the layers in draw order and every error found while resolving and checking.
struct Resolved
{
    std::vector<Placed> m_layers;
    std::vector<std::string> m_errors;

    // A linear search that returns the first layer with this name, or nullptr.
    const Placed* find(const std::string& name) const
    {
        for (const Placed& placed : m_layers) {
            if (placed.m_layer.m_name == name) {
                return &placed;
            }
        }
        return nullptr;
    }
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::wstring wide(const std::string& text)
{
    return system_tools::from_utf8(text);
}

int32_t picture_width(const std::wstring& text)
{
    // Allows 10 px per character plus 28, at least 80 and below the cell width less the shadow
    // offset; "wrench" gives 88.
    return std::min(scene_cell_width - scene_shadow_offset - 1, std::max(80, 10 * int32_t(text.size()) + 28));
}

int32_t font_size(const std::wstring& text, int32_t width, int32_t height)
{
    // Long names in a smaller size, so that they fit the cell; narrow
    // pictures as small as their width needs (a glyph is about 0.6 of the size wide).
    const int32_t size = text.size() > 12 ? 15 : 18;
    // For "telephone" (9 characters, 118 px wide), fits is 110·10/54 = 20, so the size is the
    // smallest of 18, three quarters of the height and 20. The max with 1 keeps an empty caption
    // from dividing by zero, and the result never goes below 8.
    const int32_t fits = (width - 8) * 10 / (6 * std::max<int32_t>(1, int32_t(text.size())));
    return std::max(8, std::min({size, height * 3 / 4, fits}));
}

// Archive names keep to letters, digits, '-' and '_'; the marks layers carry
// get a letter so "$chain" and "chain" stay apart.
std::string texture_stem(const std::string& layer)
{
    // "$chain -c" becomes "Schain_-c"; characters not listed are dropped. Stems that still collide
    // are numbered by texture_for.
    std::string stem;
    for (const char c : layer) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            stem.push_back(c);
        } else if (c == ' ') {
            stem.push_back('_');
        } else if (c == '$') {
            stem += "S";
        } else if (c == '@') {
            stem += "A";
        } else if (c == '!') {
            stem += "X";
        } else if (c == '#') {
            stem += "N";
        }
    }
    return stem;
}

// Used once per scene: run fills m_placed by name, m_textures with the texture names already used
// and m_grid with taken cells, recording problems in m_errors.
class Resolver
{
public:
    explicit Resolver(const SceneContent& scene)
        : m_scene(scene)
        , m_grid(scene.m_width, scene.m_height)
    {
    }

    Resolved run()
    {
        const std::string& backdrop_name = m_scene.m_backdrop;
        Placed backdrop;
        // The backdrop covers the whole scene and takes no grid cell; its texture name is claimed
        // first.
        backdrop.m_layer = {backdrop_name, texture_for(backdrop_name), 0, 0, m_scene.m_width, m_scene.m_height};
        backdrop.m_kind = Kind::backdrop;
        backdrop.m_text = m_scene.m_title.empty() ? wide(m_scene.m_layout) : m_scene.m_title;
        backdrop.m_ground = m_scene.m_backdrop_ground;
        backdrop.m_ink = m_scene.m_backdrop_ink;
        backdrop.m_font_size = 64;
        m_placed[backdrop_name] = backdrop;

        // Placed pictures first take their cells, then the rest fill the grid.
        const int64_t plane_area = int64_t(m_scene.m_width) * m_scene.m_height;
        for (const SceneLayer& layer : m_scene.m_layers) {
            // Only fixed, non-plain, unanchored layers smaller than a quarter of the scene reserve
            // cells; for the 1700×700 garage that is anything under 297,500 px², and bigger
            // pictures simply lie over the grid. The rectangle grows by the sweep, so a layer at y
            // 300, 50 high, with a sweep dy of 280 takes y 300 to 630.
            if (layer.m_x >= 0 && layer.m_near.empty() && !layer.m_plain &&
                int64_t(layer.m_width) * layer.m_height * 4 < plane_area) {
                m_grid.take(layer.m_x + std::min(0, layer.m_sweep_dx), layer.m_y + std::min(0, layer.m_sweep_dy),
                            layer.m_width + std::abs(layer.m_sweep_dx), layer.m_height + std::abs(layer.m_sweep_dy));
            }
        }
        // Unanchored layers are placed before the items, so layers without a position get grid
        // cells first.
        for (const SceneLayer& layer : m_scene.m_layers) {
            if (layer.m_near.empty()) {
                place(layer);
            }
        }
        for (const SceneItem& item : m_scene.m_items) {
            for (int32_t piece = 1; piece <= item.m_pieces; ++piece) {
                // A two-piece "telephone" becomes "telephone 1" and "telephone 2", and only piece
                // 1 gets a shadow.
                const std::string name = item.m_pieces == 1 ? item.m_name : item.m_name + " " + std::to_string(piece);
                SceneLayer layer;
                layer.m_name = name;
                layer.m_shadow = item.m_shadow && piece == 1;
                place(layer);
            }
        }
        // Anchored layers come last, so they can stand by any layer or item placed before them.
        for (const SceneLayer& layer : m_scene.m_layers) {
            if (!layer.m_near.empty()) {
                place(layer);
            }
        }

        // Drawn: the backdrop, the layers below the items, the items, the rest.
        Resolved resolved;
        // A shadow is pushed just before its layer, so it is drawn beneath it; names that failed
        // to place are skipped, since their error is already recorded.
        const auto add = [&](const std::string& name) {
            const auto shadow = m_placed.find(name + " -shadow");
            if (shadow != m_placed.end()) {
                resolved.m_layers.push_back(shadow->second);
            }
            const auto found = m_placed.find(name);
            if (found != m_placed.end()) {
                resolved.m_layers.push_back(found->second);
            }
        };
        add(m_scene.m_backdrop);
        for (const SceneLayer& layer : m_scene.m_layers) {
            if (!layer.m_above_items) {
                add(layer.m_name);
            }
        }
        for (const SceneItem& item : m_scene.m_items) {
            for (int32_t piece = 1; piece <= item.m_pieces; ++piece) {
                add(item.m_pieces == 1 ? item.m_name : item.m_name + " " + std::to_string(piece));
            }
        }
        for (const SceneLayer& layer : m_scene.m_layers) {
            if (layer.m_above_items) {
                add(layer.m_name);
            }
        }
        resolved.m_errors = m_errors;
        return resolved;
    }

private:
    std::string texture_for(const std::string& layer)
    {
        // Every texture name is unique within the scene: in the default mode "$chain" and "Schain"
        // both give the stem "Schain", so the second becomes "<prefix>_Schain_2.png".
        std::string stem = m_scene.m_texture_prefix + "_";
        if (m_scene.m_layer_named_textures) {
            std::replace_copy(layer.begin(), layer.end(), std::back_inserter(stem), ' ', '_');
        } else {
            stem += texture_stem(layer);
        }
        std::string name = stem + ".png";
        for (int32_t n = 2; !m_textures.insert(name).second; ++n) {
            name = stem + "_" + std::to_string(n) + ".png";
        }
        return name;
    }

    void place(const SceneLayer& layer)
    {
        // The first layer of a name is kept; the backdrop's name counts as taken.
        if (m_placed.count(layer.m_name) != 0 || layer.m_name == m_scene.m_backdrop) {
            m_errors.push_back("the layer \"" + layer.m_name + "\" is named twice");
            return;
        }
        Placed placed;
        placed.m_text = layer.m_caption.empty() ? wide(layer.m_name) : layer.m_caption;
        int32_t width = layer.m_width > 0 ? layer.m_width : picture_width(placed.m_text);
        int32_t height = layer.m_height > 0 ? layer.m_height : scene_item_height;
        int32_t x = layer.m_x;
        int32_t y = layer.m_y;
        if (!layer.m_near.empty()) {
            const auto near = m_placed.find(layer.m_near);
            if (near == m_placed.end()) {
                m_errors.push_back("the layer \"" + layer.m_name + "\" stands by the missing layer \"" +
                                   layer.m_near + "\"");
                return;
            }
            // An anchor's offset is added to the position the anchor was placed at; the anchor
            // must already be placed, so an anchored layer can only stand by an anchored one
            // listed earlier.
            x = near->second.m_layer.m_x + layer.m_x;
            y = near->second.m_layer.m_y + layer.m_y;
        } else if (x < 0 && !m_grid.next(x, y)) {
            m_errors.push_back("no free cell is left for \"" + layer.m_name + "\"");
            return;
        }
        placed.m_layer = {layer.m_name, texture_for(layer.m_name), x, y, width, height};
        placed.m_kind = layer.m_plain ? Kind::plain : Kind::picture;
        placed.m_ground = layer.m_ground.empty() ? m_scene.m_item_ground : layer.m_ground;
        placed.m_ink = layer.m_ink.empty() ? m_scene.m_item_ink : layer.m_ink;
        placed.m_font_size = font_size(placed.m_text, width, height);
        placed.m_mask = layer.m_input && !layer.m_plain;
        if (layer.m_plain) {
            // A plain layer's 4×4 texture is stretched over its bounds.
            placed.m_layer.m_texture_width = 4;
            placed.m_layer.m_texture_height = 4;
        }
        if (layer.m_shadow) {
            const std::string shadow_name = layer.m_name + " -shadow";
            Placed shadow;
            // All shadows share one texture unless textures are named after layers.
            const std::string texture = m_scene.m_layer_named_textures ? texture_for(shadow_name)
                                                                       : m_scene.m_texture_prefix + "_shadow.png";
            // The shadow is offset by scene_shadow_offset on both axes at the layer's size; the 8,
            // 8 match the 8×8 picture add_scene_content writes for shadows.
            shadow.m_layer = {shadow_name, texture, x + scene_shadow_offset, y + scene_shadow_offset, width, height, 8, 8};
            shadow.m_kind = Kind::shadow;
            m_placed[shadow_name] = shadow;
        }
        m_placed[layer.m_name] = placed;
    }

    const SceneContent& m_scene;
    SceneGrid m_grid;
    std::map<std::string, Placed> m_placed;
    std::set<std::string> m_textures;
    std::vector<std::string> m_errors;
};

// The track's layer: the one it names, or, for a clone "<layer>$<n>" that
// the level makes from it, its base.
std::string track_layer(const SceneTrack& track, const Resolved& layers)
{
    // A track's explicit layer wins, then a layer with the track's name; otherwise "paper_round$2"
    // gives "paper_round". A name without '$' is returned whole.
    if (!track.m_layer.empty()) {
        return track.m_layer;
    }
    if (layers.find(track.m_name)) {
        return track.m_name;
    }
    return track.m_name.substr(0, track.m_name.find('$'));
}

bool is_clone(const SceneTrack& track, const Resolved& layers)
{
    // "$chain -c" is a real layer, so a track with that name is not a clone.
    return track.m_layer.empty() && !layers.find(track.m_name) && contains(track.m_name, "$");
}

// Key positions become absolute: a layer placed at x 1040 with a key dx of 160 is posed at 1200.
// Tracks whose layer is missing are skipped here, and check_animations reports them.
std::shared_ptr<base_game::Animation> build_animation(const SceneAnimation& description, const Resolved& layers)
{
    auto animation = std::make_shared<base_game::Animation>();
    for (const SceneTrack& track : description.m_tracks) {
        const Placed* layer = layers.find(track_layer(track, layers));
        if (!layer) {
            continue;
        }
        std::vector<TrackKey> keys;
        for (const SceneKey& key : track.m_keys) {
            keys.push_back({key.m_time, float(layer->m_layer.m_x) + key.m_dx, float(layer->m_layer.m_y) + key.m_dy,
                            key.m_alpha, key.m_visible, key.m_angle});
        }
        animation->m_tracks.push_back(posed_track(track.m_name, layer->m_layer.m_width, layer->m_layer.m_height, keys));
    }
    bool has_end = false;
    for (const SceneMarker& marker : description.m_markers) {
        animation->add_marker(marker.m_time, marker.m_name);
        has_end = has_end || marker.m_name == "default_end";
    }
    // "default_end" is added at the animation's duration only when none was listed and the
    // description asks for it.
    if (!has_end && description.m_end_marker) {
        animation->add_marker(animation->duration(), "default_end");
    }
    return animation;
}

const SceneAnimation* find_animation(const SceneContent& scene, const std::string& name)
{
    for (const SceneAnimation& animation : scene.m_animations) {
        if (animation.m_name == name) {
            return &animation;
        }
    }
    return nullptr;
}

void check_animations(const SceneContent& scene, const Resolved& resolved, std::vector<std::string>& errors)
{
    // Which animation poses each layer, the looping ones and the scripted apart.
    std::map<std::string, std::string> looping;
    std::map<std::string, std::string> scripted;
    for (const SceneAnimation& animation : scene.m_animations) {
        for (const SceneTrack& track : animation.m_tracks) {
            const std::string layer = track_layer(track, resolved);
            if (!resolved.find(layer)) {
                errors.push_back("the track \"" + track.m_name + "\" of \"" + animation.m_name +
                                 "\" poses the missing layer \"" + layer + "\"");
                continue;
            }
            const bool clone = is_clone(track, resolved);
            // Looping animations must bind each track by the layer's own name.
            if (animation.m_looping && !clone && track.m_name != layer) {
                errors.push_back("the looping \"" + animation.m_name + "\" binds layers by name: its track \"" +
                                 track.m_name + "\" poses \"" + layer + "\"");
            }
            // emplace keeps the first animation per layer, and clone tracks are left out of both
            // maps.
            if (!clone) {
                (animation.m_looping ? looping : scripted).emplace(layer, animation.m_name);
            }
        }
    }
    // A layer may not be posed by both a looping and a scripted animation.
    for (const auto& [layer, animation] : looping) {
        const auto other = scripted.find(layer);
        if (other != scripted.end()) {
            errors.push_back("the layer \"" + layer + "\" is posed by the looping \"" + animation +
                             "\" and by the scripted \"" + other->second + "\"");
        }
    }
    for (const auto& [animation_name, track_name] : scene.m_expected_tracks) {
        const SceneAnimation* animation = find_animation(scene, animation_name);
        // An expected track is matched by track name, not by the layer it poses.
        const bool found = animation && std::any_of(animation->m_tracks.begin(), animation->m_tracks.end(),
                                                    [&](const SceneTrack& t) { return t.m_name == track_name; });
        if (!found) {
            errors.push_back("the animation \"" + animation_name + "\" has no track \"" + track_name + "\"");
        }
    }
    for (const SceneMarkerOrder& order : scene.m_expected_markers) {
        const SceneAnimation* description = find_animation(scene, order.m_animation);
        if (!description) {
            errors.push_back("the animation \"" + order.m_animation + "\" is missing");
            continue;
        }
        // The animation is built so that markers added automatically, such as "default_end", are
        // checked too.
        const std::shared_ptr<base_game::Animation> animation = build_animation(*description, resolved);
        // Starting at −1 lets a first marker at time 0 pass; a missing marker leaves last
        // unchanged.
        float last = -1.0f;
        for (const std::string& marker : order.m_markers) {
            if (!animation->has_marker(marker)) {
                errors.push_back("the animation \"" + order.m_animation + "\" has no marker \"" + marker + "\"");
                continue;
            }
            const float time = animation->marker_time(marker);
            if (time <= last) {
                errors.push_back("the marker \"" + marker + "\" of \"" + order.m_animation +
                                 "\" does not come after the one before it");
            }
            last = time;
        }
    }
}

void check_tickets(const SceneContent& scene, const Resolved& resolved, std::vector<std::string>& errors)
{
    std::vector<std::string> names;
    std::vector<std::string> tickets;
    // The names include the backdrop and shadows; only those holding scene_ticket_fragment count
    // as tickets.
    for (const Placed& placed : resolved.m_layers) {
        names.push_back(placed.m_layer.m_name);
        if (contains(placed.m_layer.m_name, scene_ticket_fragment)) {
            tickets.push_back(placed.m_layer.m_name);
        }
    }
    for (const std::string& error : ticket_layer_errors(names)) {
        errors.push_back(error);
    }
    // A checked ticket runs every handler whose key its name holds.
    for (const std::string& ticket : tickets) {
        std::vector<std::string> keys;
        for (const std::string& key : scene.m_ticket_keys) {
            // Keys are matched as substrings, so "plug" matches "plug -t -c".
            if (contains(ticket, key)) {
                keys.push_back(key);
            }
        }
        if (keys.size() > 1) {
            // Only the first two matching keys are named in the message.
            errors.push_back("the ticket \"" + ticket + "\" holds the keys \"" + keys[0] + "\" and \"" + keys[1] +
                             "\"");
        }
    }
    for (const std::string& key : scene.m_ticket_keys) {
        if (std::none_of(tickets.begin(), tickets.end(), [&](const std::string& t) { return contains(t, key); })) {
            errors.push_back("no ticket's name holds the key \"" + key + "\"");
        }
    }
    for (const std::string& layer : scene.m_expected_layers) {
        if (!resolved.find(layer)) {
            errors.push_back("the layer \"" + layer + "\" is missing");
        }
    }
}

// Whether some animation's first pose hides the layer: the level poses its
// animations at their start, so it would stand hidden until one moves it.
bool hidden_at_start(const SceneContent& scene, const Resolved& resolved, const std::string& layer)
{
    for (const SceneAnimation& animation : scene.m_animations) {
        for (const SceneTrack& track : animation.m_tracks) {
            // Only the first key of each non-clone track counts; it hides the layer if it is
            // invisible or its alpha is 0 or below.
            if (!track.m_keys.empty() && !is_clone(track, resolved) && track_layer(track, resolved) == layer &&
                (!track.m_keys.front().m_visible || track.m_keys.front().m_alpha <= 0.0f)) {
                return true;
            }
        }
    }
    return false;
}

// A group after the items lists every layer holding its fragment (shadows
// go with their items): an empty one would end at once, a layer without a
// picture or a mask could never be found and the level never end.
void check_group_fragments(const SceneContent& scene, const Resolved& resolved, std::vector<std::string>& errors)
{
    for (const std::string& fragment : scene.m_group_fragments) {
        size_t named = 0;
        for (const Placed& placed : resolved.m_layers) {
            const std::string& name = placed.m_layer.m_name;
            // Matching is by substring, and shadows are skipped because they belong to their
            // items.
            if (!contains(name, fragment) || contains(name, "-shadow")) {
                continue;
            }
            ++named;
            if (placed.m_kind != Kind::picture || !placed.m_mask) {
                errors.push_back("the layer \"" + name + "\" of the group \"" + fragment + "\" takes no click");
            } else if (hidden_at_start(scene, resolved, name)) {
                errors.push_back("the layer \"" + name + "\" of the group \"" + fragment + "\" starts hidden");
            }
        }
        if (named == 0) {
            errors.push_back("no layer holds the group fragment \"" + fragment + "\"");
        }
    }
}

Resolved resolve(const SceneContent& scene)
{
    // The order of the checks only changes the order of the messages.
    Resolved resolved = Resolver(scene).run();
    check_tickets(scene, resolved, resolved.m_errors);
    check_animations(scene, resolved, resolved.m_errors);
    check_group_fragments(scene, resolved, resolved.m_errors);
    return resolved;
}

bool has_entry(const DataSet& data, const std::string& path)
{
    try {
        // entry throws when the path is missing, and any std::exception counts as absent.
        data.entry(main_archive, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a level's loading job counts: the layout with its masks and
// animations, the finds' fades, and what its first rows load: their fonts,
// their layout and animations. Sounds and pictures count nothing.
void add_scene_segment_size(DataSet& data, const SceneContent& scene, const std::set<std::string>& masks)
{
    // The layout and the masks must already be written, so add_scene_content calls this last.
    uint64_t bytes = data.entry_size(main_archive, layout_folder + scene.m_layout);
    for (const std::string& mask : masks) {
        bytes += data.entry_size(main_archive, texture_folder + mask);
    }
    const auto add_file = [&](const std::string& path) {
        try {
            // A missing file adds nothing.
            bytes += data.file_size(path);
        } catch (const std::exception&) {
        }
    };
    const auto add_entry = [&](const std::string& path) {
        if (has_entry(data, path)) {
            bytes += data.entry_size(main_archive, path);
        }
    };
    for (const SceneAnimation& animation : scene.m_animations) {
        add_file("data/animations/" + animation.m_name);
    }
    // These shared animations are counted for every level.
    for (const char* animation : {"HOItem", "HOItemVisibility", "item_check", "shadow_check"}) {
        add_file(std::string("data/animations/") + animation);
    }
    if (scene.m_segment_counts_tickets) {
        add_file("data/animations/ticket");
    }
    add_entry(std::string(layout_folder) + "stroke");
    // Only the bold Courier sizes 15, 16 and 18 that exist in the archive are counted.
    for (const int32_t size : {15, 16, 18}) {
        add_entry("fonts/" + render_system::true_type_font_file_name("courier", size, render_system::fs_bold));
    }
    add_segment_size(data, scene.m_segment, bytes);
}

void add_sound(DataSet& data, const SceneSound& sound)
{
    const std::string path = "sounds/" + sound.m_name;
    // A sound already written keeps its first parameters, so scenes that share a name get one
    // tone.
    if (has_entry(data, path)) {
        return;
    }
    // Encoded as 22050 Hz, 16-bit.
    const ToneLayout tone = {sound.m_name.c_str(), 22050, sound.m_channels, 16, sound.m_seconds, sound.m_frequency,
                             sound.m_loops};
    // The suffix check is case-sensitive and needs at least one character before ".wav".
    const bool wave = sound.m_name.size() > 4 && sound.m_name.compare(sound.m_name.size() - 4, 4, ".wav") == 0;
    data.add_archive_entry(main_archive, path, wave ? encode_wave(tone) : encode_ogg_vorbis(tone));
}

} // namespace

std::vector<std::string> scene_content_errors(const SceneContent& scene)
{
    // Resolves afresh on every call.
    return resolve(scene).m_errors;
}

std::vector<LayoutLayer> scene_layers(const SceneContent& scene)
{
    std::vector<LayoutLayer> layers;
    // Returns layers in draw order even when the scene has errors.
    for (const Placed& placed : resolve(scene).m_layers) {
        layers.push_back(placed.m_layer);
    }
    return layers;
}

void add_scene_content(DataSet& data, const SceneContent& scene)
{
    const Resolved resolved = resolve(scene);
    // All errors go into one message and nothing is written for this scene.
    if (!resolved.m_errors.empty()) {
        std::string message = "the scene \"" + scene.m_layout + "\" cannot be played:";
        for (const std::string& error : resolved.m_errors) {
            message += " " + error + ";";
        }
        throw std::runtime_error(message);
    }

    base_game::LevelDesc layout;
    layout.m_original_width = scene.m_width;
    layout.m_original_height = scene.m_height;
    std::set<std::string> masks;
    for (const Placed& placed : resolved.m_layers) {
        const LayoutLayer& layer = placed.m_layer;
        // A texture size of 0 falls back to the layer's size.
        const int32_t texture_width = layer.m_texture_width > 0 ? layer.m_texture_width : layer.m_width;
        const int32_t texture_height = layer.m_texture_height > 0 ? layer.m_texture_height : layer.m_height;
        switch (placed.m_kind) {
        case Kind::backdrop:
        case Kind::picture:
            add_layout_texture(data, layer.m_texture,
                               title_png(layer.m_width, layer.m_height, placed.m_ground, placed.m_ink, placed.m_text,
                                         placed.m_font_size));
            break;
        case Kind::plain:
            add_layout_texture(data, layer.m_texture,
                               png_file(4, 4, uint8_t(placed.m_ground.size()), [&](int32_t, int32_t, uint8_t* p) {
                                   std::copy(placed.m_ground.begin(), placed.m_ground.end(), p);
                               }));
            break;
        case Kind::shadow:
            // The shared shadow texture is written only once.
            if (!has_entry(data, texture_folder + layer.m_texture)) {
                add_layout_texture(data, layer.m_texture, png_file(8, 8, 4, [](int32_t, int32_t, uint8_t* p) {
                                       p[0] = 8;
                                       p[1] = 10;
                                       p[2] = 16;
                                       p[3] = 120;
                                   }));
            }
            break;
        }
        base_game::LevelDescItem item;
        item.m_name = layer.m_name;
        item.m_bounds = {{layer.m_x, layer.m_y}, {layer.m_x + layer.m_width, layer.m_y + layer.m_height}};
        item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", layer.m_texture, 0);
        std::string mask;
        if (placed.m_mask) {
            // Solid masks, shared by the pictures of one size.
            mask = scene.m_texture_prefix + "_" + std::to_string(layer.m_width) + "x" + std::to_string(layer.m_height) +
                   ".mask";
            // Each mask is written once, and the set is also passed to the segment size.
            if (masks.insert(mask).second) {
                base_game::SelectionMask selection(layer.m_width, layer.m_height, true);
                std::ostringstream out;
                selection.save(out);
                add_layout_texture(data, mask, out.str());
            }
        }
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask, 0);
        layout.m_items.push_back(item);
    }
    std::ostringstream out;
    layout.save(out);
    // The layout goes into the main archive under layout_folder plus the scene's layout name.
    data.add_archive_entry(main_archive, layout_folder + scene.m_layout, out.str());

    for (const SceneAnimation& description : scene.m_animations) {
        add_animation_file(data, description.m_name, *build_animation(description, resolved));
    }
    for (const SceneSound& sound : scene.m_sounds) {
        add_sound(data, sound);
    }
    // A scene without a segment records no size.
    if (!scene.m_segment.empty()) {
        add_scene_segment_size(data, scene, masks);
    }
}

void append_scene_dictionary(std::wstring& text, const SceneContent& scene)
{
    const auto add = [&text](const std::string& key, const std::string& one, const std::string& many) {
        const std::wstring wide_key = wide(key);
        // A key already present as "-key-" or "<key>" on its own line is left alone.
        if (text.find(L"-" + wide_key + L"-\r\n") != std::wstring::npos ||
            text.find(L"<" + wide_key + L">\r\n") != std::wstring::npos) {
            return;
        }
        // "-key-": one, two to four, five and more.
        text += L"-" + wide_key + L"-\r\n" + wide(one) + L"\r\n" + wide(many) + L"\r\n" + wide(many) + L"\r\n";
    };
    for (const SceneItem& item : scene.m_items) {
        // Items come first, falling back to name + "s", and then the extra words.
        add(item.m_name, item.m_name, item.m_many.empty() ? item.m_name + "s" : item.m_many);
    }
    for (const SceneWord& word : scene.m_words) {
        add(word.m_key, word.m_one, word.m_many);
    }
}

} // namespace kq::data_generator
