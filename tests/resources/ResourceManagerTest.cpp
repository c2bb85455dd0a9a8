/*
 * Runs the resource registries against a real asset tree on disk: scanning, lookup, reloading,
 * saving, and importing files. The usual path is to write files, start the engine, which scans the
 * configured directories, and then query the manager. Files written after start-up need a reload,
 * import or save to be seen, and the level list is filled on request. Several tests hold a shared
 * pointer across a reload, because a reload replaces the registry's objects while holders keep
 * theirs. The texture test also needs a display and its own window.
 */
#include "resources/ResourceManager.h"

#include "audio/SoundSys.h"
#include "audio/TestSounds.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "graphics/GraphicsSys.h"
#include "platform/Window.h"
#include "resources/AnimationFile.h"
#include "resources/AnimationResource.h"
#include "resources/Archetype.h"
#include "resources/AudioResource.h"
#include "resources/ShaderResource.h"
#include "resources/SpriteResource.h"
#include "resources/TestImages.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Windows separators, as the configuration is written on the original platform.
const char* kResourceConfig = R"(<?xml version="1.0"?>
<ResourceConfig>
	<Manager>
		<Archetypes path="Assets\Archetypes" />
		<Audio path="Assets\Audio" />
		<Sprites path="Assets\Sprites" />
		<Animations path="Assets\Animations" />
		<Reserved path="Assets\Data" />
		<Shaders path="Assets\Shaders" />
		<Levels path="Assets\Data\Levels" />
	</Manager>
</ResourceConfig>
)";

class ResourceManagerTest : public test::EngineFixture
{
protected:
    // Puts a configuration into the tree ahead of the test body, so a test that wants another one,
    // or none, replaces or removes it before StartEngine.
    void PrepareAssets(test::TempAssets& assets) override
    {
        assets.Write("Assets/Configurations/ResourceConfig.xml", kResourceConfig);
    }

    ResourceManager* Resources() { return ResourceManager::Instance(); }
    std::string Path(const std::string& relative) const { return (m_assets->Root() / relative).string(); }

    // Creates the parent directories first, so nested paths such as Assets/Audio/Sub/x(1).ogg
    // work. Every sound is made with the same arguments, which lets the reload test treat their
    // decoded sizes as equal.
    void WriteSound(const std::string& relative)
    {
        fs::create_directories(fs::path(Path(relative)).parent_path());
        test::WriteSoundFile(Path(relative), test::SoundFormat::OggVorbis, 48000, 1,
                             test::Sines({440.0}, 48000, 0.05, 0.5f));
    }
};

TEST_F(ResourceManagerTest, WithoutConfigurationStartUpCompletesWithEverythingEmpty)
{
    // The sprite exists on disk, but without a configuration no directory is known, so the scan
    // must not find it.
    fs::remove(Path("Assets/Configurations/ResourceConfig.xml"));
    m_assets->Write("Assets/Sprites/Hero.png", test::PngBytes(2, 2));
    ASSERT_TRUE(StartEngine());
    EXPECT_TRUE(Resources()->Directory(ResourceKind::Sprite).empty());
    EXPECT_TRUE(Resources()->SpriteResources().empty());
    EXPECT_EQ(Resources()->GetSpriteResource("Hero"), nullptr);
    EXPECT_EQ(Resources()->GetAudioResource("Hero"), nullptr);
    // With an empty sprite directory, joining it with the file name would give /Hero.png at the
    // root of the file system. The import has to refuse instead, which the next line checks.
    EXPECT_FALSE(Resources()->ImportSpriteFile(Path("Assets/Sprites/Hero.png")));
    EXPECT_FALSE(fs::exists("/Hero.png"));
}

TEST_F(ResourceManagerTest, ShortConfigurationLeavesLaterDirectoriesAtTheBasePath)
{
    // Directories are assigned by position, not by element or attribute name: A is the first
    // entry, archetypes, and B the second, audio. Sprites would be the third, so from there on the
    // base path stays.
    m_assets->Write("Assets/Configurations/ResourceConfig.xml",
                    "<ResourceConfig><Manager><A p='Assets/Archetypes'/><B "
                    "p='Assets/Audio'/></Manager></ResourceConfig>");
    ASSERT_TRUE(StartEngine());
    EXPECT_EQ(Resources()->Directory(ResourceKind::Audio), m_engine->m_basePath + "Assets/Audio");
    EXPECT_EQ(Resources()->Directory(ResourceKind::Sprite), m_engine->m_basePath);
    EXPECT_EQ(Resources()->Directory(ResourceKind::LevelFile), m_engine->m_basePath);
}

TEST_F(ResourceManagerTest, ShippedConfigurationNamesTheShippedDirectories)
{
    const fs::path source(TOLVARA_SOURCE_DIR);
    // PrepareAssets has already put a file there, and copy_file would fail on it without
    // overwrite_existing.
    fs::copy_file(source / "Assets/Configurations/ResourceConfig.xml",
                  Path("Assets/Configurations/ResourceConfig.xml"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(StartEngine());
    for (ResourceKind kind : {ResourceKind::Audio, ResourceKind::Shader, ResourceKind::Sprite,
                              ResourceKind::Animation, ResourceKind::Archetype, ResourceKind::LevelFile})
    {
        const std::string& directory = Resources()->Directory(kind);
        // Must hold before the substr below, which throws if the base path is longer than the
        // directory.
        ASSERT_TRUE(directory.starts_with(m_engine->m_basePath + "Assets/")) << directory;
        // Swaps the base path for the source tree: base path plus Assets/Audio is looked up as
        // Assets/Audio in the sources.
        EXPECT_TRUE(fs::is_directory(source / directory.substr(m_engine->m_basePath.size()))) << directory;
    }
}

TEST_F(ResourceManagerTest, SpritesAreFoundByStemAnywhereBelowTheDirectoryAndTheFirstOneWins)
{
    // The two Hero files differ in size, so 2 by 3 later identifies the one in a, which is scanned
    // first.
    m_assets->Write("Assets/Sprites/a/Hero.png", test::PngBytes(2, 3));
    m_assets->Write("Assets/Sprites/b/Hero.png", test::PngBytes(4, 4));
    m_assets->Write("Assets/Sprites/Broken.png", "not an image");
    m_assets->Write("Assets/Sprites/Huge.png", test::PngClaimingSize(100000, 100000));
    m_assets->Write("Assets/Sprites/.gitkeep", "");
    // A link back to the sprite directory makes the tree endless for a scan that follows links.
    // Start-up has to finish, and the count below must not grow.
    fs::create_symlink(Path("Assets/Sprites"), Path("Assets/Sprites/a/loop"));
    ASSERT_TRUE(StartEngine());

    const std::shared_ptr<SpriteResource> hero = Resources()->GetSpriteResource("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_path, Path("Assets/Sprites/a/Hero.png"));
    EXPECT_EQ(hero->m_kind, ResourceKind::Sprite);
    EXPECT_EQ(hero->Width(), 2);
    EXPECT_EQ(hero->Height(), 3);
    // The key is the stem alone; the name with its extension finds nothing.
    EXPECT_EQ(Resources()->GetSpriteResource("Hero.png"), nullptr);

    // Files that cannot be decoded are still registered, with size 0.
    for (const char* name : {"Broken", "Huge"})
    {
        const std::shared_ptr<SpriteResource> sprite = Resources()->GetSpriteResource(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->Width(), 0) << name;
        EXPECT_EQ(sprite->Height(), 0) << name;
    }
    // Hero, Broken and Huge: the second Hero adds no entry, and neither does .gitkeep.
    EXPECT_EQ(Resources()->SpriteResources().size(), 3u);

    // Scan order rather than order by name: Broken.png and Huge.png come before a/Hero.png, as
    // capitals sort before small letters in the path.
    const std::vector<std::string> expected{"Broken", "Huge", "Hero"};
    EXPECT_EQ(Resources()->SpriteNames().m_names, expected);
    // The reload has to rebuild the list; appending to it would show each name twice.
    Resources()->ReloadSprites();
    EXPECT_EQ(Resources()->SpriteNames().m_names, expected);
    // The combo text ends each name with a NUL: 7 + 5 + 5 = 17 bytes. The explicit length is
    // needed because the string would otherwise stop at the first NUL.
    EXPECT_EQ(Resources()->SpriteNames().m_combo, std::string("Broken\0Huge\0Hero\0", 17));
    // Holders keep what they looked up; the reload made new objects.
    EXPECT_NE(Resources()->GetSpriteResource("Hero"), hero);
    EXPECT_EQ(hero->Width(), 2);
}

TEST_F(ResourceManagerTest, ShadersAreKeyedByTheirWholeFileName)
{
    // Both files have the stem Shader, so keyed by stem one of them would be lost.
    m_assets->Write("Assets/Shaders/Shader.fs", "void main() {}\n");
    m_assets->Write("Assets/Shaders/Shader.vs", "// vertex\n");
    ASSERT_TRUE(StartEngine());
    const std::shared_ptr<ShaderResource> fragment = Resources()->GetShaderResource("Shader.fs");
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->m_source, "void main() {}\n");
    EXPECT_EQ(fragment->m_name, "Shader.fs");
    EXPECT_EQ(Resources()->GetShaderResource("Shader"), nullptr);
    EXPECT_EQ(Resources()->ShaderNames().m_names, (std::vector<std::string>{"Shader.fs", "Shader.vs"}));
}

TEST_F(ResourceManagerTest, AnimationsAreCopiedByStemAndAMissingOneCopiesEmpty)
{
    // animName disagrees with the file name on purpose: the stem Walk becomes the name, and
    // looking up Other yields no frames.
    m_assets->Write("Assets/Animations/Walk.xml", R"(<Animation animName="Other" sheetName="Hero">
        <sprite0 u="1" v="2" uMax="4" vMax="3"/><sprite1 u="2" v="2" uMax="4" vMax="3"/></Animation>)");
    // A document that does not parse is still registered under its stem, but nothing of it is
    // used: even the sheet name x, which precedes the damage, stays empty.
    m_assets->Write("Assets/Animations/Broken.xml", "<Animation sheetName='x'><sprite0");
    ASSERT_TRUE(StartEngine());

    const Animation walk = Resources()->CopyAnimationResource("Walk");
    EXPECT_EQ(walk.m_name, "Walk");
    EXPECT_EQ(walk.m_sheetName, "Hero");
    EXPECT_EQ(walk.m_frameCount, 2u);
    EXPECT_EQ(walk.m_frames, (std::vector<AnimationFrame>{{1, 2, 4, 3}, {2, 2, 4, 3}}));
    EXPECT_EQ(Resources()->CopyAnimationResource("Other").m_frameCount, 0u);

    const std::shared_ptr<AnimationResource> broken = Resources()->GetAnimationResource("Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->m_frameCount, 0u);
    EXPECT_TRUE(broken->m_sheetName.empty());

    // Copies are returned by value, so an unknown name cannot give a null pointer. The caller gets
    // an animation with empty names and no frames and has to check for that.
    const Animation missing = Resources()->CopyAnimationResource("Run");
    EXPECT_TRUE(missing.m_name.empty() && missing.m_sheetName.empty() && missing.m_frames.empty());
    EXPECT_EQ(missing.m_frameCount, 0u);
}

TEST_F(ResourceManagerTest, SavedAnimationRescansUnchanged)
{
    // No animation is written before start-up here, so the directory is made by hand for the save
    // to land in.
    fs::create_directories(Path("Assets/Animations"));
    ASSERT_TRUE(StartEngine());
    // The third frame carries the largest 32-bit value, which has to survive being written as text
    // and parsed again.
    const Animation saved{"Jump", "Hero", {{0, 0, 6, 5}, {5, 4, 6, 5}, {4294967295u, 7, 1, 1}}, 3};
    // The path has no extension here and has .xml in the second save; both have to end up as the
    // one name Jump. The lookup below works without an explicit reload, so a save also updates the
    // registry.
    ASSERT_TRUE(Resources()->SaveAnimationAs(saved, Path("Assets/Animations/Jump")));
    const Animation read = Resources()->CopyAnimationResource("Jump");
    EXPECT_EQ(read.m_name, saved.m_name);
    EXPECT_EQ(read.m_sheetName, saved.m_sheetName);
    EXPECT_EQ(read.m_frames, saved.m_frames);
    EXPECT_EQ(read.m_frameCount, 3u);

    // Saved again over the existing file: replaced, and still one registry entry.
    ASSERT_TRUE(
        Resources()->SaveAnimationAs(Animation{"Jump", "Hero", {}, 0}, Path("Assets/Animations/Jump.xml")));
    EXPECT_EQ(Resources()->CopyAnimationResource("Jump").m_frameCount, 0u);
    EXPECT_EQ(Resources()->AnimationNames().m_names, std::vector<std::string>{"Jump"});
}

TEST_F(ResourceManagerTest, OnlyArchetypeDocumentsBecomeArchetypes)
{
    m_assets->Write("Assets/Archetypes/Crate.xml", R"(<archetype><archetype_ID name="Crate" tag="None">
        <children><entity_name name="Lid" tag="None"/></children></archetype_ID></archetype>)");
    // Well-formed XML with another root element is skipped, and so is the document below that does
    // not parse.
    m_assets->Write("Assets/Archetypes/Level.xml", "<scene/>");
    m_assets->Write("Assets/Archetypes/Broken.xml", "<archetype><archetype_ID");
    // A save of "Spare" cut short after the whole document was written: still not an archetype.
    m_assets->Write("Assets/Archetypes/Spare.xml1",
                    R"(<archetype><archetype_ID name="Spare" tag="None"/></archetype>)");
    ASSERT_TRUE(StartEngine());

    ASSERT_EQ(Resources()->Archetypes().size(), 1u);
    const std::shared_ptr<Archetype> crate = Resources()->Archetypes().at("Crate");
    EXPECT_EQ(crate->m_template->m_name, "Crate");
    ASSERT_EQ(crate->m_template->m_children.size(), 1u);
    // The template is a detached entity that serves as a pattern; the instance made from it below
    // is attached.
    EXPECT_FALSE(crate->m_template->m_attached);

    // Counted after start-up, so whatever the scan added is part of the baseline. Instantiating
    // then adds exactly two entities, Crate and its child Lid.
    const size_t before = FactorySys::Instance()->m_entities.size();
    Entity* instance = crate->Instantiate();
    EXPECT_EQ(FactorySys::Instance()->m_entities.size(), before + 2);
    EXPECT_TRUE(instance->m_attached);
    ASSERT_EQ(instance->m_children.size(), 1u);
    EXPECT_EQ(instance->m_children[0]->m_name, "Lid");

    // The clone is deep: its template and the template's child are both new objects, so editing
    // the copy cannot change the registered archetype.
    const std::unique_ptr<Archetype> copy = CloneAs(*crate);
    EXPECT_NE(copy->m_template.get(), crate->m_template.get());
    ASSERT_EQ(copy->m_template->m_children.size(), 1u);
    EXPECT_NE(copy->m_template->m_children[0], crate->m_template->m_children[0]);
}

TEST_F(ResourceManagerTest, AudioLookupsAreClonesSharingOneSound)
{
    WriteSound("Assets/Audio/Music/Theme.ogg");
    WriteSound("Assets/Audio/Jump.ogg");
    // Registered although it cannot be decoded, as with broken sprites.
    m_assets->Write("Assets/Audio/Noise.ogg", "not a sound");
    ASSERT_TRUE(StartEngine());

    // Each new sound rebuilds the list from the registry before it is registered itself.
    EXPECT_EQ(Resources()->AudioNames().m_names, (std::vector<std::string>{"Jump", "Theme"}));
    const std::shared_ptr<AudioResource> first = Resources()->GetAudioResource("Theme");
    const std::shared_ptr<AudioResource> second = Resources()->GetAudioResource("Theme");
    // By path the scan order is Jump.ogg, Music/Theme.ogg, Noise.ogg, so Noise was registered last
    // and missed the start-up list. The two lookups made new sounds, which rebuilt the list with
    // it.
    EXPECT_EQ(Resources()->AudioNames().m_names, (std::vector<std::string>{"Jump", "Noise", "Theme"}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // A lookup does not hand out the registry's own object, so changes to a clone's members stay
    // with its holder. The decoded sound behind the clones is shared, as the checks below show.
    EXPECT_NE(first, Resources()->AudioResources().at("Theme"));
    EXPECT_NE(first->m_sound, nullptr);
    EXPECT_EQ(first->m_sound, second->m_sound);
    EXPECT_EQ(first->m_name, "Theme");
    EXPECT_EQ(first->m_path, Path("Assets/Audio/Music/Theme.ogg"));

    const std::shared_ptr<AudioResource> noise = Resources()->GetAudioResource("Noise");
    ASSERT_NE(noise, nullptr);
    // Decoded in the background, an unreadable file shows as a sound that never plays.
    EXPECT_TRUE(noise->m_sound == nullptr || SoundSys::Instance()->m_system->playSound(
                                                 noise->m_sound, false, nullptr) == sound::Result::FileBad);

    // Reloading with the directory gone has to empty both the registry and the name list, not keep
    // the old entries.
    fs::remove_all(Path("Assets/Audio"));
    Resources()->ReloadAudio();
    EXPECT_TRUE(Resources()->AudioResources().empty());
    EXPECT_TRUE(Resources()->AudioNames().Empty());
    EXPECT_EQ(first->m_sound, second->m_sound) << "holders keep their sound";
}

TEST_F(ResourceManagerTest, AudioReloadsFreeTheSoundsTheyReplaceButNotOnePlaying)
{
    for (const char* name : {"A", "B", "C"})
        WriteSound(std::string("Assets/Audio/") + name + ".ogg");
    ASSERT_TRUE(StartEngine());
    sound::System* backend = SoundSys::Instance()->m_system.get();
    ASSERT_NE(backend, nullptr);
    // Decoding runs in the background, so the baseline is right only once the three sounds are
    // finished.
    backend->finishDecodes();
    size_t once = 0;
    backend->getDecodedBytes(&once);
    ASSERT_GT(once, 0u);

    // Until its channel stops, a sound playing through the reloads keeps its samples.
    sound::Channel channel;
    // Plays the registry's sound rather than a clone from a lookup, so after the reloads the
    // channel is what keeps the old samples.
    ASSERT_EQ(backend->playSound(Resources()->AudioResources().at("A")->m_sound, false, &channel),
              sound::Result::Ok);
    // Repeated so that a leak adds up: if replaced sounds were kept, the total would be many times
    // the baseline.
    for (int i = 0; i < 20; ++i)
        Resources()->ReloadAudio();
    backend->finishDecodes();
    // Other threads let go of samples a moment after they are done with them (a decode worker
    // after its last decode, a device mix after its callback): wait a little for the count.
    const auto settled = [backend](size_t expected)
    {
        size_t bytes = 0;
        for (int wait = 0; wait < 200; ++wait)
        {
            backend->getDecodedBytes(&bytes);
            if (bytes == expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return bytes;
    };
    // The three sounds of the latest reload plus the old A, which is a third of the baseline
    // because the three files are alike.
    const size_t playing = settled(once + once / 3);
    bool stillPlaying = false;
    // Asked after the wait, so a yes means the channel was still holding its samples when the
    // bytes were counted.
    channel.isPlaying(&stillPlaying);
    EXPECT_TRUE(stillPlaying);
    EXPECT_EQ(playing, once + once / 3);

    // Stopping the channel gives up the last hold on the old A, and the total falls back to one
    // set.
    channel.stop();
    EXPECT_EQ(settled(once), once);
    EXPECT_EQ(backend->playSound(Resources()->AudioResources().at("A")->m_sound, false, nullptr),
              sound::Result::Ok);
}

TEST_F(ResourceManagerTest, SpriteReloadsDeleteTheTexturesTheyReplace)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (the suite runs under xvfb-run)";
    for (const char* name : {"A", "B", "C"})
        m_assets->Write(std::string("Assets/Sprites/") + name + ".png", test::PngBytes(8, 8));
    ASSERT_TRUE(StartEngine());
    // The engine has started without a display, so textures are switched on only now. The window
    // must exist before the reload, since creating a texture needs its GL context.
    g_headless = false;
    std::string error;
    platform::NativeWindow* window = platform::CreateGameWindow("Reload", 64, 64, false, error);
    ASSERT_NE(window, nullptr) << error;

    // The sprites from the headless scan have no textures, so the first reload adds exactly three,
    // one for each file.
    const size_t before = GraphicsSys::LiveSpritesheets();
    Resources()->ReloadSprites();
    const size_t once = GraphicsSys::LiveSpritesheets();
    EXPECT_EQ(once, before + 3);
    for (int i = 0; i < 20; ++i)
        Resources()->ReloadSprites();
    // Twenty more reloads leave the count where it was: each deletes as many textures as it makes.
    EXPECT_EQ(GraphicsSys::LiveSpritesheets(), once);
    EXPECT_NE(Resources()->SpriteResources().at("A")->Texture(), 0u);

    // A holder keeps its texture through a reload; it goes with the last holder.
    std::shared_ptr<SpriteResource> held = Resources()->GetSpriteResource("A");
    fs::remove_all(Path("Assets/Sprites"));
    Resources()->ReloadSprites();
    // The registry is empty now, so the one texture above the baseline belongs to the held sprite.
    EXPECT_EQ(GraphicsSys::LiveSpritesheets(), before + 1);
    held.reset();
    EXPECT_EQ(GraphicsSys::LiveSpritesheets(), before);
    // The window goes last, because deleting the held texture still needs its context.
    platform::DestroyGameWindow(window);
}

TEST_F(ResourceManagerTest, DroppedSoundTakesTheFirstFreeNumber)
{
    WriteSound("Assets/Audio/x.ogg");
    // x(1) lies in a subdirectory but takes its name all the same, as names are unique across the
    // registry. With x and x(1) taken, the dropped file becomes x(2).
    WriteSound("Assets/Audio/Sub/x(1).ogg");
    WriteSound("Outside/x.ogg");
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Resources()->ImportAudioFile(Path("Outside/x.ogg")));
    // Imports are the player's files: the shipped data is only read.
    EXPECT_TRUE(fs::exists(m_assets->UserData() / "Audio/x(2).ogg"));
    EXPECT_FALSE(fs::exists(Path("Assets/Audio/x(2).ogg")));
    EXPECT_NE(Resources()->GetAudioResource("x(2)"), nullptr);
    // The two shipped sounds and the import: the player's folder is scanned into the same
    // registry.
    EXPECT_EQ(Resources()->AudioResources().size(), 3u);
}

TEST_F(ResourceManagerTest, DroppedShaderIsNumberedByItsWholeName)
{
    m_assets->Write("Assets/Shaders/Glow.fs", "a");
    m_assets->Write("Assets/Shaders/Glow.vs", "b");
    ASSERT_TRUE(StartEngine());
    // Glow.fs is registered: the drop of the registered file itself makes a numbered copy.
    ASSERT_TRUE(Resources()->ImportShaderFile(Path("Assets/Shaders/Glow.fs")));
    // The number goes between stem and extension, so the copy is still a fragment shader by its
    // ending. Glow.vs is another key and does not affect the numbering.
    ASSERT_NE(Resources()->GetShaderResource("Glow(1).fs"), nullptr);
    EXPECT_EQ(Resources()->GetShaderResource("Glow(1).fs")->m_source, "a");
    EXPECT_EQ(Resources()->ShaderNames().m_names.size(), 3u);
}

TEST_F(ResourceManagerTest, DroppingAnUnregisteredFileOfTheDirectoryOnlyReloads)
{
    ASSERT_TRUE(StartEngine());
    // Written after the scan, so the file is in the directory but not in the registry. The import
    // then has nothing to copy and must not make Late(1).png.
    m_assets->Write("Assets/Sprites/Late.png", test::PngBytes(1, 1));
    ASSERT_TRUE(Resources()->ImportSpriteFile(Path("Assets/Sprites/Late.png")));
    EXPECT_NE(Resources()->GetSpriteResource("Late"), nullptr);
    EXPECT_FALSE(fs::exists(Path("Assets/Sprites/Late(1).png")));
}

TEST_F(ResourceManagerTest, AddedFileNeverOverwritesADifferentOne)
{
    m_assets->Write("Assets/Sprites/Tile.png", test::PngBytes(2, 2));
    m_assets->Write("Outside/Tile.png", test::PngBytes(3, 3));
    // Same name and same bytes as the shipped Tile.png, unlike the 3 by 3 one above.
    m_assets->Write("Outside/Same/Tile.png", test::PngBytes(2, 2));
    m_assets->Write("Outside/Rock.png", test::PngBytes(1, 1));
    ASSERT_TRUE(StartEngine());
    const std::shared_ptr<SpriteResource> tile = Resources()->GetSpriteResource("Tile");

    // Unlike an import, adding does not pick a numbered name: a different file under a taken name
    // is refused and nothing changes.
    EXPECT_FALSE(Resources()->AddSpriteFile(Path("Outside/Tile.png")));
    EXPECT_EQ(Resources()->GetSpriteResource("Tile"), tile); // not even reloaded
    EXPECT_EQ(m_assets->Read("Assets/Sprites/Tile.png"), test::PngBytes(2, 2));
    EXPECT_FALSE(Resources()->AddSpriteFile(Path("Outside/Missing.png")));

    // Identical content counts as success, since the wanted file is already there, and no second
    // copy goes to the player's folder.
    EXPECT_TRUE(Resources()->AddSpriteFile(Path("Outside/Same/Tile.png")));
    EXPECT_FALSE(fs::exists(m_assets->UserData() / "Sprites/Tile.png"));
    EXPECT_TRUE(Resources()->AddSpriteFile(Path("Outside/Rock.png")));
    EXPECT_EQ(Resources()->GetSpriteResource("Rock")->Width(), 1);
    EXPECT_TRUE(fs::exists(m_assets->UserData() / "Sprites/Rock.png"));
    // A second one of the name, now in the player's folder, is refused there as well.
    m_assets->Write("Outside/Other/Rock.png", test::PngBytes(3, 3));
    EXPECT_FALSE(Resources()->AddSpriteFile(Path("Outside/Other/Rock.png")));
}

TEST_F(ResourceManagerTest, CopiedNamesCannotLeaveTheDirectory)
{
    fs::create_directories(Path("Assets/Sprites"));
    ASSERT_TRUE(StartEngine());
    // The last part of each path is empty, a dot, two dots or a name starting with a dot, with
    // either kind of separator. The empty string stands for the test root itself.
    for (const char* path : {"Outside/..", "Outside\\..", "Outside/.", "Outside/", "", "Outside/.hidden.png"})
    {
        EXPECT_FALSE(Resources()->AddSpriteFile(Path(path))) << path;
        EXPECT_FALSE(Resources()->ImportSpriteFile(Path(path))) << path;
    }
    // A backslash ends the directory part too: a file literally named "..\Tricky.png"
    // lands inside the directory as Tricky.png.
    m_assets->Write("Outside/..\\Tricky.png", test::PngBytes(1, 1));
    EXPECT_TRUE(Resources()->ImportSpriteFile(Path("Outside/..\\Tricky.png")));
    EXPECT_TRUE(fs::exists(m_assets->UserData() / "Sprites/Tricky.png"));
}

TEST_F(ResourceManagerTest, LevelListHoldsFileNamesInScanOrder)
{
    m_assets->Write("Assets/Data/Levels/B.xml", "<scene/>");
    m_assets->Write("Assets/Data/Levels/Old/A.xml", "<scene/>");
    m_assets->Write("Assets/Data/Levels/Main Menu.xml", "<scene/>");
    m_assets->Write("Assets/Data/Levels/B.xml1", "<scene><entity_name"); // a save cut short
    ASSERT_TRUE(StartEngine());
    // Start-up does not fill the level list; a caller has to reload it first.
    EXPECT_TRUE(Resources()->LevelList().empty());
    // Called twice to show that the list is rebuilt, not extended.
    Resources()->ReloadLevelList();
    Resources()->ReloadLevelList();
    // Empty.xml is the test tree's start level.
    EXPECT_EQ(Resources()->LevelList(),
              (std::vector<std::string>{"B.xml", "Empty.xml", "Main Menu.xml", "A.xml"}));
}

// The player's levels come first and stand for shipped ones of the same name.
TEST_F(ResourceManagerTest, PlayersLevelsComeFirstAndTakePrecedence)
{
    // B.xml exists in both places, so the list must hold it once, at the player's position.
    m_assets->Write("Assets/Data/Levels/B.xml", "<scene/>");
    m_assets->Write("user/data/tolvara/Data/Levels/B.xml", "<scene/>");
    m_assets->Write("user/data/tolvara/Data/Levels/Mine.xml", "<scene/>");
    m_assets->Write("user/data/tolvara/Data/Levels/notes.txt", "");
    ASSERT_TRUE(StartEngine());
    Resources()->ReloadLevelList();
    EXPECT_EQ(Resources()->LevelList(),
              (std::vector<std::string>{"B.xml", "Mine.xml", "notes.txt", "Empty.xml"}));
    // The full list takes notes.txt along, while the player's levels are limited to .xml files.
    EXPECT_EQ(Resources()->UserLevels(), (std::vector<std::string>{"B.xml", "Mine.xml"}));
    // A name resolves to the player's file if there is one, and otherwise to the shipped one, as
    // for Empty.xml.
    EXPECT_EQ(Resources()->LevelPath("B.xml"), (m_assets->UserData() / "Data/Levels/B.xml").string());
    EXPECT_EQ(Resources()->LevelPath("Empty.xml"), Path("Assets/Data/Levels/Empty.xml"));
}
} // namespace
