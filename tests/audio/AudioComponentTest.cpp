/*
 * Checks how an AudioComponent is read from XML, written back, cloned, registered with the sound
 * system and torn down. The early tests hand small "component" elements straight to Deserialize,
 * while the later ones go through FactorySys and SoundSys, ending with a whole level file. The
 * assertions look directly at the component's parallel lists of records, sounds and names, where
 * one index must mean the same sound in each. Tests that need real sounds load them first, because
 * a name is resolved against what the resource manager already holds.
 */
#include "audio/AudioComponent.h"

#include "audio/AudioWorld.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "core/Serializer.h"
#include "entities/FactorySys.h"
#include "resources/AudioResource.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using test::Ramp;

class AudioComponentTest : public test::AudioWorld
{
protected:
    // Reads `xml`, the body of a "component" element, into a fresh detached audio component.
    std::unique_ptr<AudioComponent> Read(const std::string& xml)
    {
        // Loading replaces the previous contents of the member document, so nodes taken from an
        // earlier Read are no longer valid.
        m_document.load_string(("<component comp_type=\"audio\">" + xml + "</component>").c_str());
        auto audio = std::make_unique<AudioComponent>();
        audio->Deserialize(m_document.child("component"));
        return audio;
    }

    // Bounded by m_channels rather than m_soundNames, since the latter holds the placeholder
    // "None" when there are no sounds; a component without sounds therefore gives an empty list.
    static std::vector<std::string> Names(const AudioComponent& audio)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < audio.m_channels.size(); ++i)
            names.push_back(audio.SoundName(i));
        return names;
    }

    pugi::xml_document m_document;
};

TEST_F(AudioComponentTest, SoundsAreSound0AndEveryLaterSiblingOfTheContainerAfterAudio)
{
    struct Case
    {
        const char* name;
        const char* xml;
        std::vector<std::string> sounds;
    };
    // In the first case "before" is skipped because it precedes "sound0", the XML comment adds
    // nothing, and "sound2" and "x" count although their names break the numbering, giving a, b,
    // c. In the last case the container is there, but without an "audio" element in front of it
    // nothing is read.
    const Case cases[] = {
        {"any names after sound0",
         R"(<enabled comp_enabled="true"/><audio curSound="2"/><sound>
              <before soundName="skipped"/><sound0 soundName="a"/><!-- note --><sound2 soundName="b"/>
              <x soundName="c"/></sound>)",
         {"a", "b", "c"}},
        {"the container's name does not matter",
         R"(<enabled comp_enabled="true"/><audio curSound="0"/><list><sound0 soundName="a"/></list>)",
         {"a"}},
        {"no sound0, no sounds",
         R"(<enabled comp_enabled="true"/><audio curSound="0"/><sound><sound1 soundName="a"/></sound>)",
         {}},
        {"no audio element, no container",
         R"(<enabled comp_enabled="true"/><sound><sound0 soundName="a"/></sound>)",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<AudioComponent> audio = Read(c.xml);
        EXPECT_EQ(Names(*audio), c.sounds);
        EXPECT_EQ(audio->m_sounds.size(), c.sounds.size()) << "an entry per sound, found or not";
        // With no sounds the name list is expected to hold the single entry "None", so its size is
        // then 1 while the other lists have size 0.
        EXPECT_EQ(audio->m_soundNames.m_names,
                  c.sounds.empty() ? std::vector<std::string>{"None"} : c.sounds);
    }
    // 2 is the index of "c", the last of the three sounds in that case.
    EXPECT_EQ(Read(cases[0].xml)->m_curSound, 2);
}

TEST_F(AudioComponentTest, MissingAttributesReadAsZeroNotAsTheDefaults)
{
    const std::unique_ptr<AudioComponent> audio =
        Read(R"(<enabled comp_enabled="yes"/><audio/><sound><sound0 soundName="a"/>
                <sound1 volumeInit="0.5" volume="0.75" volumeMin="0.125" volumeMax="2" rate="-0.25" loopNum="3"
                        affectByDistance="true" distanceMin="10" distanceMax="300"/></sound>)");
    ASSERT_EQ(audio->m_channels.size(), 2u);
    // The input says "yes" rather than "true", and this must still count as enabled.
    EXPECT_TRUE(audio->m_enabled);
    EXPECT_EQ(audio->m_curSound, 0);
    // The first sound carries nothing but its name, so each value checked here comes from an
    // absent attribute, which overwrites the default of a new record instead of leaving it alone.
    const SoundChannel& bare = *audio->m_channels[0];
    EXPECT_EQ(bare.volume, 0.0f) << "not 1";
    EXPECT_EQ(bare.volumeInit, 0.0f);
    EXPECT_EQ(bare.volumeMax, 0.0f);
    EXPECT_EQ(bare.distanceMax, 0.0f) << "not 100";
    EXPECT_FALSE(bare.affectByDistance);
    const SoundChannel& full = *audio->m_channels[1];
    // Exact comparison works because the fractions used, such as 0.125 and 0.75, have exact binary
    // forms.
    EXPECT_EQ(full.volumeInit, 0.5f);
    EXPECT_EQ(full.volume, 0.75f);
    EXPECT_EQ(full.volumeMin, 0.125f);
    EXPECT_EQ(full.volumeMax, 2.0f);
    EXPECT_EQ(full.rate, -0.25f);
    EXPECT_EQ(full.loopNum, 3);
    EXPECT_TRUE(full.affectByDistance);
    EXPECT_EQ(full.distanceMin, 10.0f);
    EXPECT_EQ(full.distanceMax, 300.0f);
    EXPECT_EQ(full.fadeState, 0);
}

TEST_F(AudioComponentTest, SavingWritesNumberedSoundsUnderOneElementAndKeepsNamesOfMissingSounds)
{
    // Only two of the three names added below get a file; the middle one must still take up an
    // entry, with a null sound, so that "land" stays at index 2.
    LoadSound("jump", Ramp(10));
    LoadSound("land", Ramp(10));
    AudioComponent audio;
    audio.AddSound("jump");
    audio.AddSound("not on disk");
    audio.AddSound("land");
    ASSERT_NE(audio.m_sounds[2], nullptr);
    EXPECT_EQ(audio.m_sounds[1], nullptr);
    audio.m_curSound = 1;
    audio.m_enabled = false;
    // The values set here differ from those of a freshly added sound, so the reread record can
    // match only if they were really saved.
    SoundChannel& record = *audio.m_channels[2];
    record.volume = 0.3f;
    record.loopNum = -1;
    record.affectByDistance = true;
    record.distanceMax = 250.0f;

    pugi::xml_document saved;
    audio.Serialize(saved);
    const pugi::xml_node container = saved.child("component").child("sound");
    std::vector<std::string> elements;
    for (pugi::xml_node element : container.children())
        elements.push_back(std::string(element.name()) + "=" + element.attribute("soundName").value());
    EXPECT_EQ(elements, (std::vector<std::string>{"sound0=jump", "sound1=not on disk", "sound2=land"}));
    EXPECT_FALSE(container.next_sibling()) << "one container";
    std::vector<std::string> attributes;
    for (pugi::xml_attribute attribute : container.child("sound2").attributes())
        attributes.push_back(attribute.name());
    // Both the set of attributes and their order are compared, so adding one to the saved format
    // means extending this list.
    EXPECT_EQ(attributes,
              (std::vector<std::string>{"soundName", "volumeInit", "volume", "volumeMin", "volumeMax", "rate",
                                        "loopNum", "affectByDistance", "distanceMin", "distanceMax"}));

    AudioComponent reread;
    reread.Deserialize(saved.child("component"));
    EXPECT_EQ(Names(reread), (std::vector<std::string>{"jump", "not on disk", "land"}));
    EXPECT_FALSE(reread.m_enabled);
    EXPECT_EQ(reread.m_curSound, 1);
    const SoundChannel& back = *reread.m_channels[2];
    // 0.3 has no exact binary form, so this holds only if the saved text parses back to the very
    // same float.
    EXPECT_EQ(back.volume, 0.3f);
    EXPECT_EQ(back.loopNum, -1);
    EXPECT_TRUE(back.affectByDistance);
    EXPECT_EQ(back.distanceMax, 250.0f);
    EXPECT_EQ(back.volumeInit, 1.0f) << "the defaults of an added sound were saved";
}

TEST_F(AudioComponentTest, CloneSharesSoundsButNotPlaysAndIsRegisteredLikeCreate)
{
    AudioComponent* source = SpawnAudio("Source");
    SoundChannel& record = AddSound(*source, Ramp(1000));
    // Changed before cloning, so that a copied 0.5 can be told from the default of 1.
    record.volume = 0.5f;
    SoundSys::Instance()->Play(source, -1);

    Entity* other = FactorySys::Instance()->CreateEntity("Copy");
    std::unique_ptr<GameComponent> made = source->Clone(other, true);
    auto* copy = static_cast<AudioComponent*>(made.get());
    EXPECT_EQ(copy->m_owner, other);
    // Comparing the lists compares pointers, so both components must hold the same sound objects,
    // not equal copies.
    EXPECT_EQ(copy->m_sounds, source->m_sounds);
    EXPECT_NE(copy->m_channels[0].get(), &record);
    EXPECT_EQ(copy->m_channels[0]->volume, 0.5f);
    EXPECT_EQ(copy->m_soundNames.m_names, source->m_soundNames.m_names);
    // Clone alone has put the copy in the table under its new owner's id; the test still owns the
    // copy, which was never added to the entity.
    EXPECT_EQ(SoundSys::Instance()->m_audioComponents.count(other->m_uid), 1u);

    // The copy has plays of its own: stopping or destroying it leaves the source playing.
    EXPECT_FALSE(copy->m_channels[0]->IsPlaying());
    copy->m_channels[0]->Stop();
    copy->Unregister();
    made.reset();
    EXPECT_TRUE(record.IsPlaying());
}

TEST_F(AudioComponentTest, UnregisterRemovesOnlyThisComponentAndDestructionStopsItsSounds)
{
    AudioComponent* kept = SpawnAudio("Kept");
    Entity* newcomer = FactorySys::Instance()->CreateEntity("Newcomer");
    newcomer->m_uid = kept->m_owner->m_uid; // ids restart per level; a kept entity may share one
    // Added after the id was changed, because the table is keyed by the owner's id; both
    // components now sit under one key.
    newcomer->AddComponent(AudioComponent::kTypeName);
    auto& table = SoundSys::Instance()->m_audioComponents;
    ASSERT_EQ(table.count(kept->m_owner->m_uid), 2u);

    SoundChannel& record = AddSound(*kept, Ramp(1000));
    SoundSys::Instance()->Play(kept, -1);
    // Removal has to pick the entry by component: erasing by id would take out both.
    newcomer->RemoveComponent(AudioComponent::kTypeName);
    ASSERT_EQ(table.count(kept->m_owner->m_uid), 1u);
    EXPECT_EQ(table.begin()->second, kept);

    // The handle is copied out because the record goes away with its component when the entity is
    // destroyed.
    const sound::Channel channel = record.channel;
    FactorySys::Instance()->DestroyEntity(kept->m_owner);
    EXPECT_TRUE(table.empty());
    // Starts as true so that a query that writes nothing fails the check.
    bool playing = true;
    channel.isPlaying(&playing);
    EXPECT_FALSE(playing);
}

TEST_F(AudioComponentTest, LevelFileEntityGetsARegisteredAudioComponentWithItsOwnSounds)
{
    // Loaded before the scene is read, so that "river" can be resolved while "unknown" cannot.
    LoadSound("river", Ramp(10));
    m_assets->Write("level.xml",
                    R"(<scene><entity_name name="Speaker" player="false" tag="None" persistant="false">
        <component comp_type="transform"><enabled comp_enabled="true"/></component>
        <component comp_type="audio"><enabled comp_enabled="true"/><audio curSound="0"/>
          <sound><sound0 soundName="river" volume="0.5"/><sound1 soundName="unknown"/></sound></component>
        <children/></entity_name></scene>)");
    ASSERT_TRUE(Serializer::Instance()->Load((m_assets->Root() / "level.xml").string()));
    ASSERT_TRUE(FactorySys::Instance()->ReadScene(Serializer::Instance()->Document().child("scene")));
    Entity* speaker = FactorySys::Instance()->FindEntityByName("Speaker");
    ASSERT_NE(speaker, nullptr);
    auto* audio = speaker->GetComponent<AudioComponent>();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->m_sounds.size(), 2u);
    const std::shared_ptr<AudioResource> registered =
        ResourceManager::Instance()->AudioResources().at("river");
    ASSERT_NE(audio->m_sounds[0], nullptr);
    EXPECT_NE(audio->m_sounds[0], registered) << "the component's own copy";
    // The two resource objects differ, yet share one underlying sound.
    EXPECT_EQ(audio->m_sounds[0]->m_sound, registered->m_sound);
    EXPECT_EQ(audio->m_sounds[1], nullptr);
    EXPECT_EQ(audio->m_soundNames.m_names, (std::vector<std::string>{"river", "unknown"}));
    EXPECT_EQ(audio->m_channels.at(0)->volume, 0.5f);
    const auto& table = SoundSys::Instance()->m_audioComponents;
    ASSERT_EQ(table.count(speaker->m_uid), 1u);
    EXPECT_EQ(table.find(speaker->m_uid)->second, audio);
}
} // namespace
