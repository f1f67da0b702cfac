/*
 * Adds the disk folders, the default options files and the segment-size archive entries.
 * add_segment_sizes measures what other parts already added, so it has to run after them.
 */
#include "ResourceData.h"

#include <sstream>

#include "kq/resource_manager/SegmentSizeResource.h"
#include "menus/MenuScreensData.h"

namespace kq::data_generator {

void add_resource_folders(DataSet& data)
{
    data.add_folder("data/animations");
    data.add_folder("data/en_rd/resources");
    data.add_folder("data/cursors");
    data.add_folder("screenbranding");
}

// config.dat, game.dat and developer.dat are written as plain text files, not archive entries.
void add_default_options(DataSet& data)
{
    // Options files are "key=value" lines in key order. The sample data
    // starts in a window; everything else is the readers' default.
    data.add_file("config.dat",
                  "game.need_splash=true\n"
                  "graphics.fullscreen=false\n"
                  "locale.dictionary=resources.dictionary\n"
                  "sound.music_volume=1\n"
                  "sound.sfx_volume=1\n"
                  "system.custom_cursors=true\n");
    data.add_file("game.dat",
                  "game.chapter_0_timer=30\n"
                  "game.chapter_1_timer=30\n"
                  "game.chapter_2_timer=30\n"
                  "game.chapter_3_timer=30\n"
                  "game.chapter_4_timer=30\n");
    data.add_file("developer.dat",
                  "developer.full_levels=false\n"
                  "game.universal_chapter=false\n");
}

void add_segment_sizes(DataSet& data)
{
    // Only the "default" segment gets a size file here, counted by menus_job_bytes over the data
    // gathered so far.
    add_segment_size(data, "default", menus_job_bytes(data));
}

void add_segment_size(DataSet& data, const std::string& segment, uint64_t bytes)
{
    resource_manager::SegmentSizeResource size(segment);
    // The stored size is 32 bits, and the cast keeps only the low 32 bits of a larger count.
    size.m_size = static_cast<uint32_t>(bytes);
    std::ostringstream out;
    size.save(out);
    // Segment files sit in the main archive under "en_rd/segments/", named after the segment.
    data.add_archive_entry(main_archive, "en_rd/segments/" + segment, out.str());
}

} // namespace kq::data_generator
