/*
 * Checks the particle system from the outside: how emitters join and leave its table, which of
 * them run in each mode, what gets drawn, and how an emitter is cloned, saved and read back. The
 * tests set an emitter's public fields, then drive it through the system's Update and DrawAll or
 * directly with Emit and Simulate. Emitting adds rate * dt to a debt and spawns while more than 1
 * is owed, so an emitter with room spawns one fewer than a whole first debt. The systems are
 * process-wide singletons, so the tests rely on the fixture's reset between them.
 */
#include "particles/ParticleSys.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "particles/EmitterComponent.h"
#include "particles/EmitterWorld.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
using ParticleSysTest = test::EmitterWorld;

TEST_F(ParticleSysTest, EmittersRegisterUnderTheirOwnersIdAndLeaveOneByOne)
{
    Entity* a = SpawnEntity("A");
    Entity* b = SpawnEntity("B");
    const ParticleSys::EmitterTable& table = ParticleSys::Instance()->Emitters();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find(a->m_uid)->second, EmitterOf(a));
    EXPECT_EQ(table.find(b->m_uid)->second, EmitterOf(b));

    // A kept entity may share its id with one of a new level's: only the emitter that
    // goes leaves the table.
    Entity stranger(false, "Stranger");
    // The id has to be set before cloning, because the clone registers under the id its owner has
    // at that moment.
    stranger.m_uid = b->m_uid;
    // Passing true registers the copy in the table; the clone test below passes false and stays
    // out of it. The copy is declared after its owner, so it is destroyed first and its owner
    // outlives it.
    std::unique_ptr<GameComponent> sameId = EmitterOf(b)->Clone(&stranger, true);
    ASSERT_EQ(table.count(b->m_uid), 2u);
    sameId->Unregister();
    EXPECT_EQ(table.count(b->m_uid), 1u);
    EXPECT_EQ(table.find(b->m_uid)->second, EmitterOf(b));

    // Removing the component from its entity takes the emitter out of the table too, with no
    // explicit Unregister.
    a->RemoveComponent(EmitterComponent::kTypeName);
    EXPECT_EQ(table.count(a->m_uid), 0u);
}

TEST_F(ParticleSysTest, ACloneCopiesTheSettingsButStartsWithFreshSlots)
{
    EmitterComponent* source = SpawnEmitter("Source", 0.0f, 0.0f, 5);
    source->m_rate = 100.0f;
    source->m_colour = {1, 2, 3, 4};
    source->m_offset = {7.0f, 8.0f, 9.0f};
    // Ten particles are owed and there are five slots, so the source is full with some still owed.
    // A clone that copied slots as well as settings would show up in the counts below.
    source->Emit(0.1, ParticleSys::Instance()->Random());
    source->Simulate(0.1);

    Entity copyOwner(false, "Copy");
    std::unique_ptr<GameComponent> copy = source->Clone(&copyOwner, false);
    const auto* emitter = dynamic_cast<const EmitterComponent*>(copy.get());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->m_owner, &copyOwner);
    EXPECT_EQ(emitter->m_rate, 100.0f);
    EXPECT_EQ(emitter->m_colour, (Colour{1, 2, 3, 4}));
    EXPECT_EQ(emitter->m_offset, (Vec3{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(emitter->MaxParticles(), 5u);
    EXPECT_EQ(AliveCount(*emitter), 0);
    EXPECT_EQ(emitter->LiveCount(), 0);
    EXPECT_EQ(ParticleSys::Instance()->Emitters().size(), 1u); // not registered
}

// Which of three emitters (selected, other, inactive or disabled) run in a frame.
struct UpdateCase
{
    const char* name;
    bool playing;
    bool paused;
    // Expected results. The inactive and disabled emitters need no flag, since they must stay idle
    // in each case.
    bool selectedRuns;
    bool otherRuns;
};

class ParticleSysUpdate : public test::EmitterWorld, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(ParticleSysUpdate, RunsPlayingEmittersOrOnlyTheSelectionWhileEditing)
{
    const UpdateCase& c = GetParam();
    Entity* selected = SpawnEntity("Selected");
    Entity* other = SpawnEntity("Other");
    Entity* inactive = SpawnEntity("Inactive");
    Entity* disabled = SpawnEntity("Disabled");
    inactive->m_active = false;
    EmitterOf(disabled)->m_enabled = false;
    // A rate of 20 over 0.1 s owes 2. An emitter that runs spawns one and is left owing 1, while
    // one that is skipped stays at 0, so a debt above 0 shows that it ran.
    for (Entity* entity : {selected, other, inactive, disabled})
        EmitterOf(entity)->m_rate = 20.0f;
    // The selection is set in each mode, so the Playing case also shows that it does not hold the
    // other emitter back during play.
    ParticleSys::Instance()->SetEditorSelection([selected] { return selected; });
    // SetUp turned play on, so both flags are set from the case here. Pausing overrides the rest:
    // neither paused case runs anything, not even the selected emitter.
    g_playing = c.playing;
    g_paused = c.paused;

    ParticleSys::Instance()->Update(0.1);
    EXPECT_EQ(EmitterOf(selected)->EmitAccumulator() > 0.0f, c.selectedRuns);
    EXPECT_EQ(EmitterOf(other)->EmitAccumulator() > 0.0f, c.otherRuns);
    EXPECT_EQ(EmitterOf(inactive)->EmitAccumulator(), 0.0f);
    EXPECT_EQ(EmitterOf(disabled)->EmitAccumulator(), 0.0f);
    // Emit is followed by Simulate in the same frame.
    EXPECT_EQ(EmitterOf(selected)->LiveCount(), c.selectedRuns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParticleSysUpdate,
                         ::testing::Values(UpdateCase{"Playing", true, false, true, true},
                                           UpdateCase{"Editing", false, false, true, false},
                                           UpdateCase{"PausedInPlay", true, true, false, false},
                                           UpdateCase{"PausedWhileEditing", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ElementText(pugi::xml_node node)
{
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, so an element can be compared as a single
    // string.
    node.print(text, "", pugi::format_raw);
    return text.str();
}

TEST_F(ParticleSysTest, WritesItsAttributesAndElementsInOrder)
{
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 300);
    emitter->m_scale = 0.1f;
    emitter->m_curr_sprite = 2;
    emitter->m_curr_frames = 3;
    emitter->m_emitting = false;
    emitter->m_animating = true;
    emitter->m_rate = 12.5f;
    emitter->m_colour = {200, 150, 100, 250};
    // Floats are written with up to nine significant digits, enough for each to read back as the
    // same value: a third becomes 0.333333343 and 0.1f becomes 0.100000001, while 12.5 stays
    // short.
    emitter->m_life = 1.0f / 3.0f;
    emitter->m_modScale = 2.0f;
    emitter->m_modColour = {1, 2, 3, 20};
    emitter->m_modLife = 0.5f;
    emitter->m_defVel = {1.0f, -2.0f, 0.0f};
    emitter->m_modPos = {16.0f, 0.0f, 0.0f};
    emitter->m_modVel = {0.25f, 4.0f, 0.0f};
    emitter->m_offset = {0.0f, -8.0f, 1.0f};

    pugi::xml_document document;
    emitter->Serialize(document);
    // Comparing the whole text fixes the order and spelling of the level format, so adding,
    // renaming or moving a field fails here. The name "Dot" comes from SpawnEntity, and max_frames
    // 60 is the emitter's default, which this test leaves alone.
    EXPECT_EQ(ElementText(document.first_child()),
              "<component comp_type=\"particle system\" scale=\"0.100000001\" max_particle=\"300\" "
              "curr_sprite=\"2\" curr_frames=\"3\" max_frames=\"60\" emitting=\"false\" animating=\"true\" "
              "animation_name=\"Dot\" rate=\"12.5\" red=\"200\" green=\"150\" blue=\"100\" alpha=\"250\" "
              "life=\"0.333333343\" modScale=\"2\" modRed=\"1\" modGreen=\"2\" modBlue=\"3\" modAlpha=\"20\" "
              "modLife=\"0.5\"><enabled comp_enabled=\"true\"/><defVel x=\"1\" y=\"-2\" z=\"0\"/>"
              "<modPos x=\"16\" y=\"0\" z=\"0\"/><modVel x=\"0.25\" y=\"4\" z=\"0\"/>"
              "<offset offset_x=\"0\" offset_y=\"-8\" offset_z=\"1\"/></component>");
}

TEST_F(ParticleSysTest, ReadsBackWhatItWroteWithFreshSlotsAndNothingOwed)
{
    EmitterComponent* source = SpawnEmitter("Source", 0.0f, 0.0f, 7);
    // Nearly all the values differ from one another, so two fields swapped on saving or loading
    // would be noticed.
    source->m_scale = 3.5f;
    source->m_curr_sprite = -1;
    source->m_max_frames = 12;
    source->m_rate = 15.0f;
    source->m_colour = {9, 8, 7, 6};
    source->m_modColour = {5, 4, 3, 2};
    source->m_life = 2.0f;
    source->m_modLife = 0.125f;
    source->m_modScale = 1.5f;
    source->m_defVel = {1.0f, 2.0f, 3.0f};
    source->m_modPos = {4.0f, 5.0f, 6.0f};
    source->m_modVel = {7.0f, 8.0f, 9.0f};
    source->m_offset = {-1.0f, -2.0f, -3.0f};
    source->m_enabled = false;
    pugi::xml_document document;
    source->Serialize(document);

    EmitterComponent* read = SpawnEmitter("Read", 0.0f, 0.0f, 2);
    // The target starts out used: 10 are owed against 2 slots, so both fill and the debt is capped
    // at 2. Reading must clear the particles and the debt, and change the slots from 2 to 7.
    read->m_rate = 100.0f;
    read->Emit(0.1, ParticleSys::Instance()->Random());
    read->Deserialize(document.child("component"));
    EXPECT_FALSE(read->m_enabled);
    EXPECT_EQ(read->m_scale, 3.5f);
    EXPECT_EQ(read->MaxParticles(), 7u);
    EXPECT_EQ(read->m_curr_sprite, -1);
    EXPECT_EQ(read->m_max_frames, 12);
    EXPECT_TRUE(read->m_emitting);
    EXPECT_EQ(read->m_rate, 15.0f);
    EXPECT_EQ(read->m_colour, (Colour{9, 8, 7, 6}));
    EXPECT_EQ(read->m_modColour, (Colour{5, 4, 3, 2}));
    EXPECT_EQ(read->m_life, 2.0f);
    EXPECT_EQ(read->m_modLife, 0.125f);
    EXPECT_EQ(read->m_modScale, 1.5f);
    EXPECT_EQ(read->m_defVel, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(read->m_modPos, (Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(read->m_modVel, (Vec3{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(read->m_offset, (Vec3{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(read->EmitAccumulator(), 0.0f);
    EXPECT_EQ(AliveCount(*read), 0);
    EXPECT_EQ(read->Particles().size(), 7u);
}

TEST_F(ParticleSysTest, BadValuesReadAsZeroColoursKeepTheirLowByteAndHugeCountsAreLimited)
{
    // Text that is no number, "nan" and "inf" must all read as 0, so no value that is not finite
    // gets into the simulation from a level. The particle count is too large for 32 bits and must
    // end at the limit.
    pugi::xml_document document;
    document.load_string("<component comp_type=\"particle system\" scale=\"big\" max_particle=\"5000000000\" "
                         "rate=\"nan\" red=\"300\" alpha=\"-4\" modAlpha=\"511\" life=\"inf\"/>");
    EmitterComponent* emitter = SpawnEmitter("Fountain");
    emitter->Deserialize(document.child("component"));
    EXPECT_FALSE(emitter->m_enabled); // no "enabled" element
    EXPECT_EQ(emitter->m_scale, 0.0f);
    EXPECT_EQ(emitter->m_rate, 0.0f);
    EXPECT_EQ(emitter->m_life, 0.0f);
    // 300 keeps its low byte, 300 - 256 = 44, and 511 gives 255. A negative value becomes 0
    // instead of wrapping, so -4 is not 252.
    EXPECT_EQ(emitter->m_colour.r, 44);
    EXPECT_EQ(emitter->m_colour.g, 0);
    EXPECT_EQ(emitter->m_colour.a, 0);
    EXPECT_EQ(emitter->m_modColour.a, 255);
    // Absent attributes read as false or 0 and do not keep the emitter's earlier value: max_frames
    // drops from its default of 60 to 0.
    EXPECT_FALSE(emitter->m_emitting);
    EXPECT_EQ(emitter->m_max_frames, 0);
    EXPECT_EQ(emitter->MaxParticles(), EmitterComponent::kMaxParticles);
}
TEST_F(ParticleSysTest, TheNamedAnimationIsCopiedWithItsPlaceInTheEditorsList)
{
    // Two animations are registered so that Smoke's place in the list is 1, which can be told
    // apart from the 0 that a failed lookup gives.
    AddAnimation("Ember", "Sparks", 2, 4);
    AddAnimation("Smoke", "Sparks", 3, 4);
    EmitterComponent* emitter = SpawnEmitter("Fountain");
    pugi::xml_document document;
    document.load_string("<component animation_name=\"Smoke\"/>");
    emitter->Deserialize(document.child("component"));
    EXPECT_EQ(emitter->m_animation.m_name, "Smoke");
    EXPECT_EQ(emitter->m_animation.m_sheetName, "Sparks");
    EXPECT_EQ(emitter->m_animation.m_frames, (std::vector<AnimationFrame>{{3, 0, 4, 1}}));
    EXPECT_EQ(emitter->m_animationIndex, 1);

    // Loading replaces the document's content. An unknown name must leave an animation with no
    // frames and index 0, not the Smoke data from the previous read.
    document.load_string("<component animation_name=\"Missing\"/>");
    emitter->Deserialize(document.child("component"));
    EXPECT_EQ(emitter->m_animation.m_frameCount, 0u);
    EXPECT_EQ(emitter->m_animationIndex, 0);
}

TEST_F(ParticleSysTest, DrawShowsEmittingEmittersWithASheetAndFallsBackToTheDefaultAnimation)
{
    AddAnimation("Default", "DefaultSheet");
    // The last argument leaves the sheet unregistered, so this emitter has a valid animation but
    // no image and is not counted as drawn.
    AddAnimation("Orphan", "NoSuchSheet", 0, 1, false);
    EmitterComponent* busy = SpawnEmitter("Busy", 0.0f, 0.0f, 10);
    EmitterComponent* empty = SpawnEmitter("Empty", 0.0f, 0.0f, 0);
    EmitterComponent* stopped = SpawnEmitter("Stopped");
    EmitterComponent* orphan = SpawnEmitter("Orphan");
    EmitterComponent* unnamed = SpawnEmitter("Unnamed");
    for (EmitterComponent* emitter : {busy, empty})
        emitter->m_animation = ResourceManager::Instance()->CopyAnimationResource("Default");
    orphan->m_animation = ResourceManager::Instance()->CopyAnimationResource("Orphan");
    // SpawnEntity gave both emitters the "Dot" animation. It is cleared here so that the fallback
    // has a reason to act on Unnamed, and so that Stopped can show it was passed over.
    unnamed->m_animation = Animation{};
    stopped->m_animation = Animation{};
    stopped->m_emitting = false;
    busy->m_rate = 100.0f;
    empty->m_rate = 100.0f;
    ParticleSys* particles = ParticleSys::Instance();
    // A rate of 100 over 0.05 s owes 5. Spawning ends when exactly 1 is left, so Busy has four
    // particles and not five.
    particles->Update(0.05);
    ASSERT_EQ(busy->LiveCount(), 4);

    particles->DrawAll();
    // Busy, the slot-less emitter with nothing to draw, and the unnamed one on "Default".
    EXPECT_EQ(particles->EmittersDrawn(), 3u);
    // All four belong to Busy. Unnamed had no frames when Update ran, so it was not simulated; it
    // gets its animation only during the draw and has no live particles yet.
    EXPECT_EQ(particles->ParticlesDrawn(), 4u);
    EXPECT_EQ(unnamed->m_animation.m_name, "Default");
    EXPECT_TRUE(stopped->m_animation.m_name.empty()); // not drawn, so not given the fallback
}

TEST_F(ParticleSysTest, AMissingAnimationKeepsItsNameThroughTheFallbackAndIntoTheSavedLevel)
{
    AddAnimation("Default", "DefaultSheet");
    EmitterComponent* emitter = SpawnEmitter("Fountain", 0.0f, 0.0f, 10);
    pugi::xml_document document;
    // Both switches have to be in the text because absent ones read as off, and an emitter that is
    // not emitting is skipped by the draw and never given the fallback. The value "1" counts as
    // true here.
    document.load_string(
        "<component animation_name=\"Gone\" emitting=\"1\"><enabled comp_enabled=\"1\"/></component>");
    emitter->Deserialize(document.child("component"));
    EXPECT_EQ(emitter->m_animation.m_frameCount, 0u);

    ParticleSys::Instance()->DrawAll();
    EXPECT_EQ(ParticleSys::Instance()->EmittersDrawn(), 1u); // drawn with the fallback's cells
    EXPECT_GT(emitter->m_animation.m_frameCount, 0u);

    pugi::xml_document saved;
    emitter->Serialize(saved);
    // The name asked for is saved, not the fallback's. Otherwise drawing a level once and saving
    // it would lose the reference to an animation that is only missing for now.
    EXPECT_STREQ(saved.child("component").attribute("animation_name").value(), "Gone");
}
} // namespace
