#pragma once

#include "core/ChangeStamp.h"
#include "core/NameList.h"
#include "core/SingleInstance.h"
#include "resources/Animation.h"
#include "resources/Resource.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioResource;
class ShaderResource;
class SpriteResource;
struct SpriteTexture;
class TextureLoad;
template <class Load> class WorkerQueue;
class AnimationResource;
class Archetype;

// The single registry of everything loaded from disk once and shared by name: sounds,
// shader sources, textures, animations and archetypes, plus the editor's level list.
// Its configuration names one directory per kind; LoadResources scans them recursively.
// Registries hold shared ownership: a resource handed out stays valid after a reload.
class ResourceManager : public SingleInstance<ResourceManager>
{
public:
    template <class T> using Registry = std::map<std::string, std::shared_ptr<T>>;

    static constexpr const char* kMissingFileMessage = "File unable to be read by Resource Manager.";

    ~ResourceManager();

    // Scans Audio, Shader, Sprite, Animation and Archetype, in that order (archetype
    // templates look up the others).
    void LoadResources();
    // Registers every regular file below `directory` (subdirectories first, entries in
    // name order, hidden entries skipped) as `kind`. Never replaces a registered key. A
    // missing directory does nothing.
    void LoadDirectory(ResourceKind kind, const std::string& directory);

    // Each empties its registry (and name list) and scans the kind's directory again. The
    // replaced sounds and textures are freed as their last holder lets go (at once when
    // only the registry held them).
    void Reload(ResourceKind kind);
    // Reloads each of `kinds` in the order of the first scan (archetype templates look up
    // the other kinds).
    void Reload(const std::set<ResourceKind>& kinds);
    void ReloadAudio() { Reload(ResourceKind::Audio); }
    void ReloadShaders() { Reload(ResourceKind::Shader); }
    void ReloadSprites() { Reload(ResourceKind::Sprite); }
    void ReloadAnimations() { Reload(ResourceKind::Animation); }
    void ReloadArchetypes() { Reload(ResourceKind::Archetype); }
    void ReloadLevelList() { Reload(ResourceKind::LevelFile); }

    // Changes whenever a registry gains or loses entries (and between managers): a resource
    // found by name and kept is still what the lookup gives while this stays the same.
    uint64_t Generation() const { return m_generation; }

    // Lookups never load anything; a missing key gives an empty result.
    // Key is the file name with extension ("Shader.fs"); logs a missing key.
    std::shared_ptr<ShaderResource> GetShaderResource(const std::string& name) const;
    std::shared_ptr<SpriteResource> GetSpriteResource(const std::string& stem) const;
    std::shared_ptr<AnimationResource> GetAnimationResource(const std::string& stem) const;
    // The animation by value; for a missing key an empty one (logged).
    Animation CopyAnimationResource(const std::string& stem) const;
    // The same, but a missing animation keeps `stem` as its name, so that a component
    // saved again still names what it was read with.
    Animation CopyAnimationKeepingName(const std::string& stem) const;
    // A new clone of the registered sound, sharing its sound handle; null (logged) when missing.
    std::shared_ptr<AudioResource> GetAudioResource(const std::string& stem);

    const Registry<AudioResource>& AudioResources() const { return m_audio; }
    const Registry<ShaderResource>& ShaderResources() const { return m_shaders; }
    const Registry<SpriteResource>& SpriteResources() const { return m_sprites; }
    const Registry<AnimationResource>& AnimationResources() const { return m_animations; }
    const Registry<Archetype>& Archetypes() const { return m_archetypes; }
    // Level file names with extension, in scan order (filled by ReloadLevelList).
    const std::vector<std::string>& LevelList() const { return m_levels; }

    // Editor drop-down lists. Sprite, animation and shader names are appended by each new
    // resource; the audio list is rebuilt from the registry by each new audio resource,
    // so during a scan it lags one sound behind.
    const NameList& SpriteNames() const { return m_spriteNames; }
    const NameList& AnimationNames() const { return m_animationNames; }
    const NameList& AudioNames() const;
    const NameList& ShaderNames() const { return m_shaderNames; }
    // Called by a sprite resource whose image is to be decoded in the background (unless
    // g_eagerTextures): the decode runs on worker threads and is taken in when the texture is
    // first needed or between frames.
    void QueueTextureLoad(const std::shared_ptr<SpriteTexture>& texture);
    // Uploads the textures whose decode has finished (on the main thread, between frames),
    // until `budgetMilliseconds` have passed; returns how many are still waiting.
    size_t TakeInFinishedTextures(double budgetMilliseconds);
    // Waits for every queued decode and takes it in (uploading only when `upload`), so
    // that every broken image has been reported.
    void FinishTextureLoads(bool upload);
    // While held, no worker starts a queued image decode (see WorkerQueue::Hold).
    void HoldTextureDecodes(bool held);

    // Called by the resource constructors.
    void AppendName(ResourceKind kind, const std::string& name);
    void RebuildAudioNames();

    // The configured directory of a kind (LevelFile included), in the shipped data, which is
    // only read; empty without a configuration.
    const std::string& Directory(ResourceKind kind) const;
    // The player's folder of a kind (core/UserPaths.h), scanned before the shipped one, so
    // that a file of the player's takes precedence; every copy, import and save of the
    // editor goes there. Empty without a configuration or a folder for the player's files.
    const std::string& UserDirectory(ResourceKind kind) const;
    // The file of a level by its file name: the player's copy when there is one.
    std::string LevelPath(const std::string& fileName) const;
    // The file names of the player's own levels, in name order (scanned on each call).
    std::vector<std::string> UserLevels() const;
    // The fifth configured directory: read and kept, used by nothing.
    const std::string& ReservedDirectory() const { return m_reservedDirectory; }

    // Dropped files: copies `path` into the kind's user directory under a free numbered name
    // (x.png, x(1).png, ...) unless it is already that file, then reloads the kind.
    // False (with a diagnostic, registries unchanged) when the copy fails.
    bool ImportSpriteFile(const std::string& path);
    bool ImportAudioFile(const std::string& path);
    bool ImportShaderFile(const std::string& path);

    // The file-system side of the editor's add dialogs: copies the chosen file into the
    // kind's user directory under its own name, never overwriting a different file, then
    // reloads the kind. False (with a diagnostic, registries unchanged) when the copy fails.
    bool AddSpriteFile(const std::string& chosenPath);
    bool AddAudioFile(const std::string& chosenPath);
    bool AddArchetypeFile(const std::string& chosenPath);
    // Saves `animation` at `path` (replacing safely) and reloads the animations.
    bool SaveAnimationAs(const Animation& animation, const std::string& path);

private:
    friend class SingleInstance<ResourceManager>;
    // Reads the configuration; loads nothing.
    ResourceManager();

    void LoadTree(ResourceKind kind, const std::filesystem::path& directory,
                  std::set<std::filesystem::path>& visited);
    void LoadFile(ResourceKind kind, const std::filesystem::path& file);
    // Registers the file only when its document has a top-level "archetype".
    void LoadArchetypeFile(const std::string& stem, const std::string& path);
    // The kind's user directory, then its shipped one.
    void LoadKind(ResourceKind kind);
    bool IsRegistered(ResourceKind kind, const std::string& key) const;
    // `fileName` itself when its key is free, else the first free "base(N).ext".
    std::string FreeImportName(ResourceKind kind, const std::string& fileName) const;
    // Copies `source` into the kind's directory as `targetName` (a plain name) and
    // reloads the kind; on failure reports it and changes nothing.
    bool CopyIntoDirectory(ResourceKind kind, const std::string& source, const std::string& targetName);
    bool Import(ResourceKind kind, const std::string& path);

    Registry<AudioResource> m_audio;
    Registry<ShaderResource> m_shaders;
    Registry<SpriteResource> m_sprites;
    Registry<AnimationResource> m_animations;
    Registry<Archetype> m_archetypes;
    std::vector<std::string> m_levels;
    uint64_t m_generation = NextChangeStamp();

    std::string m_audioDirectory;
    std::string m_archetypeDirectory;
    std::string m_shaderDirectory;
    std::string m_spriteDirectory;
    std::string m_animationDirectory;
    std::string m_reservedDirectory;
    std::string m_levelDirectory;
    std::map<ResourceKind, std::string> m_userDirectories;

    std::unique_ptr<WorkerQueue<TextureLoad>> m_textureQueue; // made with the first queued decode
    bool m_textureDecodesHeld = false;
    std::vector<std::weak_ptr<SpriteTexture>> m_pendingTextures; // queued and not taken in yet

    NameList m_spriteNames;
    NameList m_animationNames;
    // The audio list is built when read, as the last RebuildAudioNames would have built it: from
    // the registry without the keys registered since (a scan of N sounds costs N, not N squared).
    mutable NameList m_audioNames;
    mutable bool m_audioNamesStale = false;
    std::vector<std::string> m_audioKeysSinceRebuild;
    NameList m_shaderNames;
};
