/*
 * Tests the sound resource context, which serves the four sound resource types from one context
 * registered on a ResourceContextManager. The fixture fills a fake stream manager with generated
 * sounds, makes the manager current and registers the context. The fixture's device gets a
 * registry index, and the getters use it as the ResourceID device index. The type decides between
 * memory and streamed playback and between 2D and 3D. Loading errors pass through and leave
 * nothing cached, and unload_sound_resources drops the sounds of one device index. The last test
 * reads from the real zip archive beside the executable.
 */
#include <gtest/gtest.h>

#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/sound_system_dx8_pc/SoundTestData.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourcePathManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/sound_system/BaseSound3D.h"
#include "kq/sound_system/SoundResourceContext.h"
#include "kq/sound_system/SoundResourceTypes.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/Mixer.h"
#include "kq/sound_system_dx8_pc/Sound2D.h"
#include "kq/sound_system_dx8_pc/Sound3D.h"

using namespace kq::sound_system;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::sound_system_dx8_pc::DX8SoundDevice;
using kq::sound_system_dx8_pc::ManualAudioOutput;
using kq::test::generated_sound;
using kq::test::thrown_text;

namespace {

class SoundResources : public ::testing::Test
{
protected:
    // Files are keyed by type and name, so the tone is put under each of the four types.
    // set_current must run before any getter call, and TearDown clears it so that later tests see
    // no manager.
    void SetUp() override
    {
        for (const char* type : {"rt_sound_2d", "rt_streamed_sound_2d", "rt_sound_3d", "rt_streamed_sound_3d"}) {
            m_files->put(type, "tone.ogg", generated_sound("tone_22050_mono.ogg"));
        }
        m_files->put("rt_sound_2d", "music.ogg", generated_sound("music_22050_stereo.ogg"));
        m_files->put("rt_streamed_sound_2d", "music.ogg", generated_sound("music_22050_stereo.ogg"));
        ResourceContextManager::set_current(m_manager);
        m_context = register_sound_resource_context(*m_manager, m_files);
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    // Members are initialised in declaration order, so m_files exists before m_manager takes it,
    // and m_output exists before m_device takes it.
    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<ResourceContextManager> m_manager = std::make_shared<ResourceContextManager>(m_files);
    std::shared_ptr<SoundResourceContext> m_context;
    std::shared_ptr<ManualAudioOutput> m_output = std::make_shared<ManualAudioOutput>();
    // Declared last, so it is destroyed first, while the context still holds the sounds made on
    // it.
    DX8SoundDevice m_device{nullptr, true, m_output};
};

} // namespace

TEST_F(SoundResources, TheFourTypesShareOneContext)
{
    EXPECT_EQ(sound_2d_type_id().name(), "rt_sound_2d");
    EXPECT_EQ(streamed_sound_2d_type_id().name(), "rt_streamed_sound_2d");
    EXPECT_EQ(sound_3d_type_id().name(), "rt_sound_3d");
    EXPECT_EQ(streamed_sound_3d_type_id().name(), "rt_streamed_sound_3d");
    for (const auto* type : {&sound_2d_type_id(), &streamed_sound_2d_type_id(), &sound_3d_type_id(),
                             &streamed_sound_3d_type_id()}) {
        // contexts().find gives the context of a type, and each of the four must be the very
        // object the registration returned.
        EXPECT_EQ(m_manager->contexts().find(*type), m_context) << type->name();
    }
}

TEST_F(SoundResources, ARequestedSoundIsCachedAndShared)
{
    // A second request for the same name and device returns the same pointer. The one-second tone
    // reports a size of 0 and a duration of 1.0.
    const std::shared_ptr<BaseSound2D> sound = get_sound_2d("tone.ogg", m_device.index());
    ASSERT_TRUE(sound);
    EXPECT_EQ(get_sound_2d("tone.ogg", m_device.index()), sound);
    EXPECT_EQ(sound->id(), ResourceID("rt_sound_2d", "tone.ogg", m_device.index()));
    EXPECT_EQ(sound->type_id(), BaseSound2D::static_type_id());
    EXPECT_EQ(sound->size(), 0u);
    EXPECT_FALSE(sound->is_streamed());
    EXPECT_EQ(sound->device(), &m_device);
    EXPECT_FLOAT_EQ(sound->duration(), 1.0f);
}

TEST_F(SoundResources, TheTypeDecidesMemoryOrStreamedAndTwoOrThreeD)
{
    // The same file under the memory and the streamed 2D type gives two distinct resources,
    // because the type is part of the id.
    const auto memory = get_sound_2d("music.ogg", m_device.index());
    const auto streamed = get_streamed_sound_2d("music.ogg", m_device.index());
    ASSERT_TRUE(memory && streamed);
    EXPECT_NE(memory, streamed);
    EXPECT_FALSE(memory->is_streamed());
    EXPECT_TRUE(streamed->is_streamed());

    const auto memory_3d = get_sound_3d("tone.ogg", m_device.index());
    ASSERT_TRUE(memory_3d);
    EXPECT_FALSE(memory_3d->is_streamed());
    EXPECT_EQ(memory_3d->type_id(), BaseSound3D::static_type_id());
    // The streamed 3D sound is fetched through the manager and cast to Sound3D to reach its
    // playback. Its chunk is three quarters of a second of 22050 Hz mono 16-bit audio, 33075
    // bytes, cut to whole 2-byte frames as 33074.
    const auto streamed_3d = std::dynamic_pointer_cast<kq::sound_system_dx8_pc::Sound3D>(
        m_manager->get_resource(ResourceID(streamed_sound_3d_type_id(), "tone.ogg", m_device.index())));
    ASSERT_TRUE(streamed_3d);
    EXPECT_TRUE(streamed_3d->is_streamed());
    EXPECT_EQ(streamed_3d->playback().chunk_size(), 33074u);
}

TEST_F(SoundResources, MissingFilesAndDevices)
{
    // A missing file and an index with no registered device raise different messages; the test
    // relies on index 77 being free.
    EXPECT_EQ(thrown_text([&] { get_sound_2d("missing.ogg", m_device.index()); }), "Sound resource not found");
    EXPECT_EQ(thrown_text([&] { get_sound_2d("tone.ogg", 77); }), "no sound device with index 77");
    // Errors of the sound pass through, and nothing is cached.
    m_files->put("rt_sound_2d", "blank.wav", generated_sound("blank.wav"));
    // The wave reader's error reaches the caller unchanged, and the failed id is not left in the
    // cache.
    EXPECT_EQ(thrown_text([&] { get_sound_2d("blank.wav", m_device.index()); }), "wave is blank");
    EXPECT_FALSE(m_context->is_cached(ResourceID("rt_sound_2d", "blank.wav", m_device.index())));
}

TEST_F(SoundResources, ThreeDOnADeviceWithoutThreeDAndOtherTypesGiveNothing)
{
    // A device without 3D gives a null 3D sound but still serves 2D. A type the context was
    // registered for by hand also gives null, even though its file exists.
    DX8SoundDevice flat(nullptr, false, std::make_shared<ManualAudioOutput>());
    EXPECT_FALSE(get_sound_3d("tone.ogg", flat.index()));
    EXPECT_TRUE(get_sound_2d("tone.ogg", flat.index()));
    m_manager->contexts()["rt_other"] = m_context;
    m_files->put("rt_other", "tone.ogg", generated_sound("tone_22050_mono.ogg"));
    EXPECT_FALSE(m_manager->get_resource(ResourceID("rt_other", "tone.ogg", m_device.index())));
}

TEST_F(SoundResources, UnloadingADeviceReleasesItsSounds)
{
    DX8SoundDevice other(nullptr, true, std::make_shared<ManualAudioOutput>());
    // Three voices end up on m_device: the two played sounds plus the 3D sound, which was created
    // but not played. The sound on other adds one voice to other's mixer.
    get_sound_2d("tone.ogg", m_device.index())->play(true);
    get_streamed_sound_2d("music.ogg", m_device.index())->play(true);
    get_sound_3d("tone.ogg", m_device.index());
    get_sound_2d("tone.ogg", other.index());
    EXPECT_EQ(m_device.mixer()->voice_count(), 3u);

    // Unloading one index empties its mixer and its cache entries, while the other device's sound
    // and voice stay. The second unload clears the rest before other is destroyed.
    unload_sound_resources(*m_manager, m_device.index());
    EXPECT_EQ(m_device.mixer()->voice_count(), 0u);
    EXPECT_FALSE(m_context->is_cached(ResourceID("rt_sound_2d", "tone.ogg", m_device.index())));
    EXPECT_TRUE(m_context->is_cached(ResourceID("rt_sound_2d", "tone.ogg", other.index())));
    EXPECT_EQ(other.mixer()->voice_count(), 1u);
    unload_sound_resources(*m_manager, other.index());
}

TEST(SoundGetters, WithoutAManagerThereIsNoSound)
{
    // With no current manager, every getter returns null instead of throwing.
    ResourceContextManager::set_current(nullptr);
    EXPECT_FALSE(get_sound_2d("tone.ogg", 0));
    EXPECT_FALSE(get_streamed_sound_2d("tone.ogg", 0));
    EXPECT_FALSE(get_sound_3d("tone.ogg", 0));
}

TEST(SoundGetters, LoadFromTheSoundsFolderOfTheArchive)
{
    const std::wstring exe = kq::file_system_pc::executable_folder();
    kq::file_system::FileSystemManager::instance().register_file_system(
        L"zip", std::make_shared<kq::file_system_pc::PCZipFileSystem>(exe + L"data/"));
    kq::resource_manager::ResourcePathManager paths;
    paths.add_default_folders(exe, exe + L"user");
    auto streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
    auto manager = std::make_shared<ResourceContextManager>(streams);
    ResourceContextManager::set_current(manager);
    register_sound_resource_context(*manager, streams);
    {
        // The device lives in an inner scope, and its sounds are unloaded before it goes, so no
        // cached sound refers to its index afterwards.
        DX8SoundDevice device(nullptr, true, std::make_shared<ManualAudioOutput>());
        const auto music = get_streamed_sound_2d("music_22050_stereo.ogg", device.index());
        ASSERT_TRUE(music);
        EXPECT_FLOAT_EQ(music->duration(), 10.0f);
        const auto effect = get_sound_3d("tone_22050_mono.wav", device.index());
        ASSERT_TRUE(effect);
        EXPECT_FLOAT_EQ(effect->duration(), 1.0f);
        unload_sound_resources(*manager, device.index());
    }
    ResourceContextManager::set_current(nullptr);
}
