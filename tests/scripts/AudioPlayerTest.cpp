/*
 * Starts one-entity levels built from XML text and judges an audio player by the samples the mixer
 * renders and by the state of the sound channels. StartLevel writes, loads and initialises a level
 * from component elements, which Audio and kPlayer supply. The tests that need a sound load it
 * before the level starts, and then end it through ExitScripts, by taking components off the
 * entity or by destroying the entity. One test leaves playback aside and checks what a player
 * saves.
 */
#include "scripts/AudioPlayer.h"

#include "audio/AudioComponent.h"
#include "audio/AudioWorld.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using test::Ramp;

class AudioPlayerTest : public test::AudioWorld
{
protected:
    // Loads and starts a level of one entity "Speaker" holding `components`.
    Entity* StartLevel(const std::string& components)
    {
        const std::string path = std::string(GameLogic::kLevelFolder) + "Ambient.xml";
        m_assets->Write(path,
                        R"(<scene><entity_name name="Speaker" player="false" tag="None" persistant="false">)"
                        R"(<component comp_type="transform"><enabled comp_enabled="true"/></component>)" +
                            components + "<children/></entity_name></scene>");
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(GameLogic::Instance()->LoadLevel(path));
        g_playing = true;
        // No Update follows, so the tests look at the state right after level start.
        GameLogic::Instance()->Init();
        return FactorySys::Instance()->FindEntityByName("Speaker");
    }

    // curSound picks the sound by its number: 1 selects sound1. The text is not checked, so a case
    // may pass an empty list or a number past its end.
    static std::string Audio(const std::string& sounds, int curSound = 0)
    {
        return R"(<component comp_type="audio"><enabled comp_enabled="true"/><audio curSound=")" +
               std::to_string(curSound) + R"("/><sound>)" + sounds + "</sound></component>";
    }

    static constexpr const char* kPlayer =
        R"(<component comp_type="audioplayer"><enabled comp_enabled="true"/><AudioPlayer/></component>)";
};

TEST_F(AudioPlayerTest, LoopsTheSelectedSoundFromLevelStartUntilPlayStops)
{
    LoadSound("wind", Ramp(100));
    LoadSound("birds", Ramp(100));
    Entity* speaker = StartLevel(
        Audio(R"(<sound0 soundName="wind" volume="1"/><sound1 soundName="birds" volume="0.5"/>)", 1) +
        kPlayer);
    ASSERT_NE(speaker, nullptr);
    auto* audio = speaker->GetComponent<AudioComponent>();
    auto* player = speaker->GetComponent<AudioPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_audio, audio);
    EXPECT_FALSE(audio->m_channels[0]->IsPlaying());
    const SoundChannel& birds = *audio->m_channels[1];
    // Both sounds hold the same samples, so in the output only the volume of 0.5 tells birds from
    // wind.
    EXPECT_TRUE(Continues(Render(100), Ramp(100), 0, 0.5f));
    // 1000 samples are ten times the length of birds; a sound played once would have ended by now.
    Render(1000);
    EXPECT_TRUE(birds.IsPlaying()) << "ten lengths on, still looping";

    GameLogic::Instance()->ExitScripts();
    EXPECT_FALSE(birds.IsPlaying());
}

TEST_F(AudioPlayerTest, EntityWithoutAPlayableSoundPlaysNothing)
{
    LoadSound("wind", Ramp(100));
    // In order: no audio component at all, one without sounds, a selection of 3 where only sound0
    // exists, and a selected sound that was never loaded.
    const std::string cases[] = {
        kPlayer,
        Audio("") + kPlayer,
        Audio(R"(<sound0 soundName="wind"/>)", 3) + kPlayer,
        Audio(R"(<sound0 soundName="not on disk"/>)") + kPlayer,
    };
    for (const std::string& components : cases)
    {
        SCOPED_TRACE(components);
        Entity* speaker = StartLevel(components);
        // Without this check, silence could just mean that the player was not created.
        ASSERT_NE(speaker->GetComponent<AudioPlayer>(), nullptr);
        EXPECT_TRUE(Continues(Render(100), {}, 0)) << "silence";
        GameLogic::Instance()->ExitScripts();
    }
}

TEST_F(AudioPlayerTest, OutlivingItsAudioComponentIsSafe)
{
    LoadSound("wind", Ramp(100));
    Entity* speaker = StartLevel(Audio(R"(<sound0 soundName="wind" volume="1"/>)") + kPlayer);
    // Taken off the entity but kept alive, so that a player still reaching it would show:
    // the sound it started would stop.
    std::unique_ptr<GameComponent> taken = std::move(speaker->m_components[AudioComponent::kTypeName]);
    // The moved-from entry would stay in the map as a null pointer; erasing it makes the component
    // truly absent.
    speaker->m_components.erase(AudioComponent::kTypeName);
    const SoundChannel& record = *static_cast<AudioComponent&>(*taken).m_channels[0];
    ASSERT_TRUE(record.IsPlaying());
    GameLogic::Instance()->ExitScripts();
    EXPECT_TRUE(record.IsPlaying()) << "the player leaves a component that is no longer its owner's";
    speaker->RemoveComponent(AudioPlayer::kTypeName);
    EXPECT_EQ(speaker->GetComponent(AudioPlayer::kTypeName), nullptr);
    // The test owns the component now, so it unregisters it itself before destroying it. The
    // reference record dangles after the reset.
    taken->Unregister();
    taken.reset();

    Entity* again = StartLevel(Audio(R"(<sound0 soundName="wind" volume="1"/>)") + kPlayer);
    // A copy of the channel, since the component that holds the original goes away with the
    // entity.
    const sound::Channel channel = again->GetComponent<AudioComponent>()->m_channels[0]->channel;
    FactorySys::Instance()->DestroyEntity(again);
    // Starts as true, so that the expectation holds only if the call itself writes false.
    bool playing = true;
    channel.isPlaying(&playing);
    EXPECT_FALSE(playing) << "destroying the entity stops its sound";
}

TEST_F(AudioPlayerTest, SavesItsFrameAndAnEmptyElement)
{
    Entity* speaker = StartLevel(
        R"(<component comp_type="audioplayer"><enabled comp_enabled="false"/><AudioPlayer/></component>)");
    const GameComponent* player = speaker->GetComponent(AudioPlayer::kTypeName);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->m_enabled);
    pugi::xml_document saved;
    player->Serialize(saved);
    const pugi::xml_node component = saved.child("component");
    EXPECT_STREQ(component.attribute("comp_type").value(), "audioplayer");
    EXPECT_STREQ(component.child("enabled").attribute("comp_enabled").value(), "false");
    // pugixml answers with null nodes and empty strings for what is missing, so a wrong save fails
    // the comparisons without a crash. The name check matters for the last two expectations, which
    // a null node would also meet.
    const pugi::xml_node element = component.child("enabled").next_sibling();
    EXPECT_STREQ(element.name(), "AudioPlayer");
    EXPECT_FALSE(element.first_child());
    EXPECT_FALSE(element.first_attribute());
}
} // namespace
