/*
 * Draws the audio rows of the properties panel: choosing and playing a sound, adding one from the
 * resource list, removing one, then the controls of the selected channel. The combos' picks for
 * adding and removing are kept by sections::Picked between frames, because the button that uses
 * them is pressed in a later frame.
 */
#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "editor/FieldRows.h"
#include "editor/PropertyRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "entities/Entity.h"
#include "resources/ResourceManager.h"

#include <imgui.h>

namespace
{
void ChannelRows(AudioComponent& audio)
{
    // Null when there is no selected channel; the section then ends without channel rows.
    SoundChannel* channel = audio.SelectedChannel();
    if (!channel)
        return;
    // A local copy of the state, so a click has to be passed on with setPaused.
    bool paused = channel->IsPaused();
    if (rows::Checkbox("Pause", "##soundpause", paused))
        channel->channel.setPaused(paused);
    if (ImGui::Button("Stop"))
        channel->Stop();
    field_rows::Draw(SoundChannel::Fields(), *channel);
}
} // namespace

void AudioSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& audio = static_cast<AudioComponent&>(component);
    ResourceManager* resources = ResourceManager::Instance();

    int current = audio.m_curSound;
    if (rows::Combo("Current audio", "##audiocurrent", current, audio.m_soundNames) && current >= 0)
        audio.m_curSound = current;
    ImGui::SameLine();
    // The channel is tested before the click reads its loopNum.
    if (ImGui::Button("PlaySound") && audio.SelectedChannel())
        SoundSys::Instance()->Play(&audio, audio.SelectedChannel()->loopNum);

    const NameList& all = resources->AudioNames();
    int& toAdd = sections::Picked("##audiotoadd", all.m_names.size());
    rows::Combo("Audio to add", "##audiotoadd", toAdd, all);
    ImGui::SameLine();
    // Only the empty list is ruled out here, so toAdd must already lie within the count given to
    // Picked.
    if (ImGui::Button("Add Audio") && !all.Empty())
    {
        const std::string name = all.m_names[toAdd];
        audio.AddSound(name);
        if (g_verbose)
            Log("File named " + name + " was stored in " + (audio.m_owner ? audio.m_owner->m_name : "?"));
    }

    int& toRemove = sections::Picked("##audiotoremove", audio.m_channels.size());
    rows::Combo("Audio to remove", "##audiotoremove", toRemove, audio.m_soundNames);
    ImGui::SameLine();
    if (ImGui::Button("Remove Audio") && static_cast<size_t>(toRemove) < audio.m_channels.size())
    {
        audio.RemoveSound(static_cast<size_t>(toRemove));
        // With three channels and the last one selected, a removal leaves index 2 against a count
        // of 2, so the selection returns to 0.
        if (static_cast<size_t>(audio.m_curSound) >= audio.m_channels.size())
            audio.m_curSound = 0;
    }

    // Drawn last, so it looks up the selected channel again after any removal above.
    ChannelRows(audio);
}
