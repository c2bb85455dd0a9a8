/*
 * Turns contact with the player into a level change. Each Update first asks whether the target has
 * proved unloadable, then looks through the contacts; the first one that belongs to the player
 * shows the exit and calls Leave. Leave requests the change and holds the player, and m_heldPlayer
 * remembers this so that ClosedForGood can undo it.
 */
#include "scripts/levelflow/LevelExitScript.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Log.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "scripts/GameLogic.h"
#include "scripts/player/PlayerLink.h"

// Keeps the targetLevel pointer without copying the text, so it must outlive the script; string
// literals do.
LevelExitScript::LevelExitScript(std::string typeName, int32_t scriptKind, const char* targetLevel,
                                 bool playsSound)
    : Script(std::move(typeName), scriptKind), m_targetLevel(targetLevel), m_playsSound(playsSound)
{
}

void LevelExitScript::Update(double)
{
    if (ClosedForGood())
        return;
    for (Entity* other : TouchingEntities())
    {
        // The player's own hit box and ground sensor reach it first: they count as the player.
        if (Entity* player = PlayerBehind(*other))
        {
            Show(true);
            Leave(*player);
            return;
        }
        // With no contacts at all the loop does not run, and the exit keeps its last visibility.
        Show(false);
    }
}

void LevelExitScript::Show(bool shown) const
{
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_enabled = shown;
    else
        ReportMissing("has no sprite");
    if (auto* emitter = Owner<EmitterComponent>())
        emitter->m_enabled = shown;
    else
        ReportMissing("has no particle system");
}

bool LevelExitScript::ClosedForGood()
{
    if (m_closed)
        return true;
    if (!GameLogic::Instance()->CannotLoad(m_targetLevel))
        return false;
    // The load has said why it failed; the exit only stops asking again.
    m_closed = true;
    // Releases the player only if this exit did the holding, so a cutscene started elsewhere is
    // left alone.
    if (Entity* player = m_heldPlayer ? FindEntity("Player") : nullptr)
        ReleasePlayerFromCutscene(*player);
    // Shows sprite and emitter together, so the emitter has to be switched off after this call.
    Show(true);
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_colour = kClosedColour;
    if (auto* emitter = Owner<EmitterComponent>())
        emitter->m_enabled = false;
    return true;
}

void LevelExitScript::Leave(Entity& player)
{
    if (m_playsSound)
    {
        if (AudioComponent* audio = OwnerAudio())
            SoundSys::Instance()->Play(audio, 0);
        else
            ReportMissing("has no audio component");
    }
    GameLogic& logic = *GameLogic::Instance();
    // A level of the player's is played on its own: its exit leads back to their list.
    const bool own = logic.PlayingOwnLevel();
    // Leave runs on every frame of contact; testing for a pending change before making the request
    // keeps the log from repeating the line.
    if (!logic.ChangePending())
        Log(m_typeName + "::Update::" + player.m_name + " takes the exit to " +
            (own ? std::string("My Levels") : std::string(m_targetLevel)));
    if (own)
        logic.ReturnToOwnLevels();
    else
        logic.ChangeLevel(m_targetLevel);
    // Comes after the request, so the level changes even when the player cannot be held.
    if (PutPlayerInCutscene(player))
        m_heldPlayer = true;
    else
        ReportMissing("is touched by a \"Player\" without a playercontroller");
}
