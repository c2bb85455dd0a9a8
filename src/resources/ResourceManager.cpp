/*
 * Turns the configured directories into registries that map a key to a shared resource, and keeps
 * the name lists, the level list and the queue of background image decodes in step with them. The
 * constructor only works out the directories; a load or reload then walks the player's folder
 * before the shipped one, and the first file of a key wins. Imports and saves write to the
 * player's side and then reload the kind, so a new file enters through the same scan as the
 * others. Audio names are worked out when they are read. A new change stamp is taken for each file
 * read and each reload, which tells holders of a looked-up resource to look again.
 */
#include "resources/ResourceManager.h"

#include "core/BasePath.h"
#include "core/ConfigValues.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"
#include "core/UserPaths.h"
#include "core/WorkerQueue.h"
#include "resources/AnimationFile.h"
#include "resources/AnimationResource.h"
#include "resources/Archetype.h"
#include "resources/AudioResource.h"
#include "resources/ResourceFiles.h"
#include "resources/ShaderResource.h"
#include "resources/SpriteResource.h"
#include "resources/TextureLoad.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace
{
// The two tables in the constructor have this length and follow the order of the configured
// values, so a new directory needs an entry in both.
constexpr size_t kConfiguredDirectories = 7;

// Configuration values are written with Windows separators.
std::string WithForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The entries of one directory sorted by name, so that which of two same-key files
// wins does not depend on the file system.
std::vector<fs::path> EntriesInNameOrder(const fs::path& directory)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // The error code form of increment is used because ++ would throw. An unreadable directory
    // gives an empty list, and a failure midway keeps the entries found so far.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // Names compare byte by byte, so "B.png" comes before "a.png".
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b)
              { return a.filename().string() < b.filename().string(); });
    return entries;
}

// Archetypes have no name list and pass null for `names`.
void ClearRegistryAndNames(auto& registry, NameList* names)
{
    registry.clear();
    if (names)
        names->Clear();
}
} // namespace

ResourceManager::ResourceManager()
{
    // On this early return, and when the file fails to load, the directories stay empty. Scans
    // then do nothing and imports are refused.
    if (!EngineConfigured())
        return;
    const std::string base = BasePath();
    Serializer* serializer = Serializer::Instance();
    if (!serializer->Load(ResourceConfigPath()))
        return;
    const pugi::xml_node manager = serializer->Document().child("ResourceConfig").child("Manager");
    ReportUnexpectedEntries(manager,
                            {"Archetypes", "Audio", "Sprites", "Animations", "Extra", "Shaders", "Levels"},
                            ResourceConfigPath());
    const std::vector<std::string> values = ReadPositionalValues(manager, kConfiguredDirectories);
    // The position alone decides the meaning: values[0] goes to the archetype directory and
    // values[5] to the shader directory.
    std::string* const directories[kConfiguredDirectories] = {
        &m_archetypeDirectory, &m_audioDirectory,  &m_spriteDirectory, &m_animationDirectory,
        &m_reservedDirectory,  &m_shaderDirectory, &m_levelDirectory};
    for (size_t i = 0; i < kConfiguredDirectories; ++i)
        *directories[i] = base + WithForwardSlashes(values[i]);
    // The reserved directory (no kind, 0) gets no user folder: nothing reads it.
    const ResourceKind kinds[kConfiguredDirectories] = {
        ResourceKind::Archetype, ResourceKind::Audio,  ResourceKind::Sprite,   ResourceKind::Animation,
        ResourceKind{},          ResourceKind::Shader, ResourceKind::LevelFile};
    // A kind left out here has no map entry, so UserDirectory gives an empty string for it and
    // LoadTree returns at once.
    for (size_t i = 0; i < kConfiguredDirectories; ++i)
        if (kinds[i] != ResourceKind{} && !values[i].empty())
            m_userDirectories[kinds[i]] = UserCopyOf(WithForwardSlashes(values[i]));
    // The serializer is shared and LoadArchetypeFile uses the same document; the values have been
    // copied into strings by now.
    serializer->Document().reset();
}

// Defined here because destroying m_textureQueue needs the full WorkerQueue and TextureLoad types,
// which the header only declares.
ResourceManager::~ResourceManager() = default;

void ResourceManager::QueueTextureLoad(const std::shared_ptr<SpriteTexture>& texture)
{
    if (!m_textureQueue)
    {
        m_textureQueue = std::make_unique<WorkerQueue<TextureLoad>>(DefaultWorkerThreads());
        // A hold may have been set before the queue existed. It is passed on before the first
        // push, so no worker can start that decode too early.
        m_textureQueue->Hold(m_textureDecodesHeld);
    }
    m_textureQueue->Push(texture->load);
    // The list keeps only a weak pointer, so waiting here does not keep alive a texture that
    // nobody uses any more.
    m_pendingTextures.push_back(texture);
}

// Compacts the list in place while walking it. `kept` never passes `i`, so no unread entry is
// overwritten: with four entries of which 0 and 2 are finished, entries 1 and 3 move to 0 and 1,
// and 2 is returned.
size_t ResourceManager::TakeInFinishedTextures(double budgetMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    size_t kept = 0;
    for (size_t i = 0; i < m_pendingTextures.size(); ++i)
    {
        const std::shared_ptr<SpriteTexture> texture = m_pendingTextures[i].lock();
        // Textures that are gone, or were resolved when something needed them first, leave the
        // list whatever the budget.
        if (!texture || !texture->Pending())
            continue;
        // The clock is read before each texture, so one long upload can overrun the budget, and a
        // budget of 0 takes in nothing. The loop still runs to the end to keep the remaining
        // entries.
        const bool inBudget =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMilliseconds;
        if (inBudget && texture->load->Finished())
            texture->Resolve();
        else
            m_pendingTextures[kept++] = m_pendingTextures[i];
    }
    m_pendingTextures.resize(kept);
    return kept;
}

void ResourceManager::HoldTextureDecodes(bool held)
{
    // Remembered even without a queue, because QueueTextureLoad applies it when it makes one.
    m_textureDecodesHeld = held;
    if (m_textureQueue)
        m_textureQueue->Hold(held);
}

void ResourceManager::FinishTextureLoads(bool upload)
{
    // Finished() is not asked here, so unlike TakeInFinishedTextures this leaves no entry for
    // later.
    for (const std::weak_ptr<SpriteTexture>& pending : m_pendingTextures)
        if (const std::shared_ptr<SpriteTexture> texture = pending.lock())
            texture->Resolve(upload);
    m_pendingTextures.clear();
}

void ResourceManager::LoadResources()
{
    // Level files are not in this list, so LevelList stays empty until that kind is reloaded.
    // Nothing is cleared first: a second call can only add keys that are not registered yet.
    for (ResourceKind kind : {ResourceKind::Audio, ResourceKind::Shader, ResourceKind::Sprite,
                              ResourceKind::Animation, ResourceKind::Archetype})
        LoadKind(kind);
}

void ResourceManager::LoadKind(ResourceKind kind)
{
    // One set serves both walks, so a folder reachable from both sides through a link is read
    // once. For kinds keyed by stem, a player's "hero.jpg" also takes the place of a shipped
    // "hero.png".
    std::set<fs::path> visited;
    LoadTree(kind, UserDirectory(kind), visited);
    LoadTree(kind, Directory(kind), visited);
}

void ResourceManager::LoadDirectory(ResourceKind kind, const std::string& directory)
{
    std::set<fs::path> visited;
    LoadTree(kind, directory, visited);
}

// A subdirectory is entered at its place in the name order. With "a.png", "b" and "c.png", the
// files in "b" are read before "c.png", so "b/c.png" gets the key "c" while "b/a.png" loses to
// "a.png".
void ResourceManager::LoadTree(ResourceKind kind, const fs::path& directory, std::set<fs::path>& visited)
{
    std::error_code error;
    // An empty path means that no folder is configured; a folder that does not exist yet is
    // equally normal, so neither is logged.
    if (directory.empty() || !fs::is_directory(directory, error))
        return;
    // Symbolic links are followed, so a link back up the tree must not loop.
    const fs::path canonical = fs::canonical(directory, error);
    if (error || !visited.insert(canonical).second)
    {
        Log("ResourceManager::LoadDirectory::Skipped " + directory.string() +
            (error ? ", its path cannot be resolved" : ", already scanned"));
        return;
    }
    for (const fs::path& entry : EntriesInNameOrder(directory))
    {
        // Hidden entries (.gitkeep, editor swap files) and what a save cut short left behind
        // are not resources.
        const std::string name = entry.filename().string();
        if (name.starts_with('.') || IsSaveTemporaryName(name))
            continue;
        // The status follows links, so a link to a file loads like the file, and a broken link
        // ends in the log message below.
        const fs::file_status status = fs::status(entry, error);
        if (fs::is_directory(status))
            LoadTree(kind, entry, visited);
        else if (fs::is_regular_file(status))
            LoadFile(kind, entry);
        else
            Log(std::string(kMissingFileMessage) + " " + entry.string());
    }
}

void ResourceManager::LoadFile(ResourceKind kind, const fs::path& file)
{
    const std::string fileName = file.filename().string();
    const std::string stem = StemOf(fileName);
    const std::string path = file.string();
    Log("file read in : " + fileName);
    // The stamp changes even when the key turns out to be taken. That costs holders a needless
    // lookup but never leaves them with an outdated one.
    m_generation = NextChangeStamp();
    // Creating a resource always loads it; the first file of a key stays registered.
    switch (kind)
    {
    case ResourceKind::Audio:
        // The constructor runs first and calls RebuildAudioNames, which empties the key list; only
        // then is the new key noted. After loading "a", "b" and "c" the list holds just "c", so
        // AudioNames gives "a" and "b".
        if (m_audio.try_emplace(stem, std::make_shared<AudioResource>(stem, path)).second)
            m_audioKeysSinceRebuild.push_back(stem);
        break;
    case ResourceKind::Shader:
        // The whole file name is the key, so "Glow.vs" and "Glow.fs" can both be registered.
        m_shaders.try_emplace(fileName, std::make_shared<ShaderResource>(fileName, path));
        break;
    case ResourceKind::Sprite:
        m_sprites.try_emplace(stem, std::make_shared<SpriteResource>(stem, path));
        break;
    case ResourceKind::Animation:
        m_animations.try_emplace(stem, std::make_shared<AnimationResource>(stem, path));
        break;
    case ResourceKind::Archetype:
        LoadArchetypeFile(stem, path);
        break;
    case ResourceKind::LevelFile:
        // The player's copy, scanned first, stands for the shipped level of its name.
        if (std::find(m_levels.begin(), m_levels.end(), fileName) == m_levels.end())
            m_levels.push_back(fileName);
        break;
    }
}

void ResourceManager::LoadArchetypeFile(const std::string& stem, const std::string& path)
{
    Serializer* serializer = Serializer::Instance();
    // Checked before anything is built, so another kind of XML file in the folder makes no
    // archetype. The reset below runs either way and leaves no document behind in the shared
    // serializer.
    const bool isArchetype = serializer->Load(path) && serializer->Document().child("archetype");
    if (isArchetype)
        m_archetypes.try_emplace(stem, std::make_shared<Archetype>(stem, path));
    serializer->Document().reset();
}

void ResourceManager::Reload(const std::set<ResourceKind>& kinds)
{
    // The order is written out instead of taken from the set, so it does not depend on the numbers
    // of the enum.
    for (ResourceKind kind : {ResourceKind::Audio, ResourceKind::Shader, ResourceKind::Sprite,
                              ResourceKind::Animation, ResourceKind::Archetype, ResourceKind::LevelFile})
        if (kinds.contains(kind))
            Reload(kind);
}

void ResourceManager::Reload(ResourceKind kind)
{
    // Each new resource rebuilds its name list, but an emptied directory makes none: the
    // lists are cleared here too, so that they never name resources that are gone.
    m_generation = NextChangeStamp();
    switch (kind)
    {
    case ResourceKind::Audio:
        ClearRegistryAndNames(m_audio, &m_audioNames);
        // The emptied list already matches the empty registry. Each sound made by the scan below
        // marks it stale again.
        m_audioNamesStale = false;
        m_audioKeysSinceRebuild.clear();
        break;
    case ResourceKind::Shader:
        ClearRegistryAndNames(m_shaders, &m_shaderNames);
        break;
    case ResourceKind::Sprite:
        ClearRegistryAndNames(m_sprites, &m_spriteNames);
        break;
    case ResourceKind::Animation:
        ClearRegistryAndNames(m_animations, &m_animationNames);
        break;
    case ResourceKind::Archetype:
        ClearRegistryAndNames(m_archetypes, nullptr);
        break;
    case ResourceKind::LevelFile:
        m_levels.clear();
        break;
    }
    // Loading never replaces a registered key, so a changed file is picked up only because its
    // registry was emptied above.
    LoadKind(kind);
}

namespace
{
// Returns a shared pointer of its own, which keeps the resource alive through a later reload. The
// map's [] operator would insert a null entry for a missing key, hence find.
template <class T>
std::shared_ptr<T> Find(const ResourceManager::Registry<T>& registry, const std::string& key)
{
    const auto found = registry.find(key);
    return found == registry.end() ? nullptr : found->second;
}

// The log text is matched as it stands, spacing and "fn" included.
void LogMissing(const std::string& key, const char* lookup)
{
    Log("resource does not exist : " + key + ", from " + lookup + " fn");
}
} // namespace

std::shared_ptr<ShaderResource> ResourceManager::GetShaderResource(const std::string& name) const
{
    std::shared_ptr<ShaderResource> shader = Find(m_shaders, name);
    if (!shader)
        LogMissing(name, "GetShaderResource");
    return shader;
}

// A missing sprite is not logged, nor is a missing animation below; the caller has to test for
// null.
std::shared_ptr<SpriteResource> ResourceManager::GetSpriteResource(const std::string& stem) const
{
    return Find(m_sprites, stem);
}

std::shared_ptr<AnimationResource> ResourceManager::GetAnimationResource(const std::string& stem) const
{
    return Find(m_animations, stem);
}

Animation ResourceManager::CopyAnimationResource(const std::string& stem) const
{
    const std::shared_ptr<AnimationResource> animation = Find(m_animations, stem);
    if (!animation)
    {
        LogMissing(stem, "CopyAnimationResource");
        return {};
    }
    return animation->Copy();
}

Animation ResourceManager::CopyAnimationKeepingName(const std::string& stem) const
{
    Animation animation = CopyAnimationResource(stem);
    // The test is on the name, so a registered animation whose own name is empty gets the stem
    // too.
    if (animation.m_name.empty())
        animation.m_name = stem;
    return animation;
}

std::shared_ptr<AudioResource> ResourceManager::GetAudioResource(const std::string& stem)
{
    const std::shared_ptr<AudioResource> registered = Find(m_audio, stem);
    if (!registered)
    {
        LogMissing(stem, "GetAudioResource");
        return nullptr;
    }
    // Copying a sound calls RebuildAudioNames, so this lookup changes the name list: after a scan
    // of "a", "b" and "c" it shows "a" and "b", and after one successful call here all three.
    return CloneAs(*registered);
}

void ResourceManager::AppendName(ResourceKind kind, const std::string& name)
{
    // Audio, archetypes and level files get null here and are ignored; audio names come from the
    // registry instead.
    NameList* names = kind == ResourceKind::Sprite      ? &m_spriteNames
                      : kind == ResourceKind::Animation ? &m_animationNames
                      : kind == ResourceKind::Shader    ? &m_shaderNames
                                                        : nullptr;
    // A second file of a registered key is still loaded, but its name is listed once.
    if (names && std::find(names->m_names.begin(), names->m_names.end(), name) == names->m_names.end())
        names->Add(name);
}

void ResourceManager::RebuildAudioNames()
{
    // Only marks the list, so a scan does not rebuild it for each sound. Dropping the noted keys
    // makes everything registered so far visible at the next read.
    m_audioNamesStale = true;
    m_audioKeysSinceRebuild.clear();
}

const NameList& ResourceManager::AudioNames() const
{
    if (!m_audioNamesStale)
        return m_audioNames;
    // The rebuild happens inside a const call, which is why these members are mutable. The
    // caller's reference stays the same, but its contents change when a later call rebuilds the
    // list.
    m_audioNamesStale = false;
    m_audioNames.Clear();
    // The map is sorted, so the names come out in key order and not in the order of the scan.
    for (const auto& [name, resource] : m_audio)
        if (std::find(m_audioKeysSinceRebuild.begin(), m_audioKeysSinceRebuild.end(), name) ==
            m_audioKeysSinceRebuild.end())
            m_audioNames.Add(name);
    return m_audioNames;
}

const std::string& ResourceManager::UserDirectory(ResourceKind kind) const
{
    // Gives the reference something lasting to point to when the kind has no folder.
    static const std::string none;
    const auto found = m_userDirectories.find(kind);
    return found == m_userDirectories.end() ? none : found->second;
}

std::string ResourceManager::LevelPath(const std::string& fileName) const
{
    const std::string& user = UserDirectory(ResourceKind::LevelFile);
    std::error_code error;
    // The disk is asked on each call, so a copy saved a moment ago is found without a reload. The
    // shipped path below is returned without a check that the file exists.
    if (!user.empty() && fs::is_regular_file(fs::path(user) / fileName, error))
        return (fs::path(user) / fileName).string();
    return (fs::path(m_levelDirectory) / fileName).string();
}

std::vector<std::string> ResourceManager::UserLevels() const
{
    std::vector<std::string> names;
    const std::string& user = UserDirectory(ResourceKind::LevelFile);
    if (user.empty())
        return names;
    std::error_code error;
    for (const fs::path& entry : EntriesInNameOrder(user))
    {
        const std::string name = entry.filename().string();
        // Only the top of the folder is looked at, unlike the recursive level scan, and the
        // extension must be lower case.
        if (!name.starts_with('.') && ExtensionOf(name) == ".xml" && fs::is_regular_file(entry, error))
            names.push_back(name);
    }
    return names;
}

const std::string& ResourceManager::Directory(ResourceKind kind) const
{
    switch (kind)
    {
    case ResourceKind::Audio:
        return m_audioDirectory;
    case ResourceKind::Shader:
        return m_shaderDirectory;
    case ResourceKind::Sprite:
        return m_spriteDirectory;
    case ResourceKind::Animation:
        return m_animationDirectory;
    case ResourceKind::Archetype:
        return m_archetypeDirectory;
    case ResourceKind::LevelFile:
        break;
    }
    return m_levelDirectory;
}

bool ResourceManager::IsRegistered(ResourceKind kind, const std::string& key) const
{
    switch (kind)
    {
    case ResourceKind::Audio:
        return m_audio.contains(key);
    case ResourceKind::Shader:
        return m_shaders.contains(key);
    case ResourceKind::Sprite:
        return m_sprites.contains(key);
    case ResourceKind::Animation:
        return m_animations.contains(key);
    case ResourceKind::Archetype:
        return m_archetypes.contains(key);
    case ResourceKind::LevelFile:
        break;
    }
    // Level files have no map: their key is the whole file name, searched for in the list.
    return std::find(m_levels.begin(), m_levels.end(), key) != m_levels.end();
}

std::string ResourceManager::FreeImportName(ResourceKind kind, const std::string& fileName) const
{
    // Shaders are keyed by their whole file name, the other kinds by the stem.
    const auto keyOf = [kind](const std::string& name)
    { return kind == ResourceKind::Shader ? name : StemOf(name); };
    if (!IsRegistered(kind, keyOf(fileName)))
        return fileName;
    const std::string base = StemOf(fileName);
    const std::string extension = ExtensionOf(fileName);
    // Ends because the registry is finite. With "hit" and "hit(1)" registered, "hit.wav" tries
    // "hit(1).wav" and returns "hit(2).wav". Only registered keys are checked; a clash with a file
    // on disk is left to CopyIntoDirectory.
    for (size_t number = 1;; ++number)
    {
        std::string candidate = base + "(" + std::to_string(number) + ")" + extension;
        if (!IsRegistered(kind, keyOf(candidate)))
            return candidate;
    }
}

bool ResourceManager::CopyIntoDirectory(ResourceKind kind, const std::string& source,
                                        const std::string& targetName)
{
    const std::string& directory = UserDirectory(kind);
    std::string error;
    std::error_code madeError;
    // Each branch either sets `error` and falls through to the log at the end, or reloads and
    // returns. The order matters: both folders and the name are checked before paths are built
    // from them. A different shipped file of the same name is refused, since the player's copy is
    // scanned first and would hide it.
    if (Directory(kind).empty())
        error = "no resource directory is configured for it";
    else if (directory.empty())
        error = "there is no folder for the player's files (neither XDG_DATA_HOME nor HOME names one)";
    else if (!IsPlainFileName(targetName))
        error = "'" + targetName + "' is not a plain file name";
    else if (const std::string shipped = Directory(kind) + "/" + targetName;
             fs::exists(shipped, madeError) && !SameContents(source, shipped))
        error = "a different file already exists at [" + shipped + "]";
    else if (fs::exists(shipped, madeError))
    {
        Reload(kind); // the game's own file: nothing to copy
        return true;
    }
    else if (fs::create_directories(directory, madeError); madeError)
        error = "'" + directory + "' cannot be made: " + madeError.message();
    else if (CopyWithoutOverwrite(source, directory + "/" + targetName, error) != CopyOutcome::Failed)
    {
        // Also reached when the same bytes were already there, so adding a file twice succeeds.
        Reload(kind);
        return true;
    }
    // Every failure ends here without a reload, which leaves the registries as they were.
    LogError("ResourceManager::Copy::Failed [" + source + "]: " + error + "; nothing was added.");
    return false;
}

bool ResourceManager::Import(ResourceKind kind, const std::string& path)
{
    // A path that ends in a separator gives an empty name, which CopyIntoDirectory refuses.
    return CopyIntoDirectory(kind, path, FreeImportName(kind, FileNameOf(path)));
}

bool ResourceManager::ImportSpriteFile(const std::string& path)
{
    return Import(ResourceKind::Sprite, path);
}

bool ResourceManager::ImportAudioFile(const std::string& path)
{
    return Import(ResourceKind::Audio, path);
}

bool ResourceManager::ImportShaderFile(const std::string& path)
{
    return Import(ResourceKind::Shader, path);
}

bool ResourceManager::AddSpriteFile(const std::string& chosenPath)
{
    // The name is kept as chosen, here and in the two functions below: if a different file already
    // has it, the call fails instead of picking a number.
    return CopyIntoDirectory(ResourceKind::Sprite, chosenPath, FileNameOf(chosenPath));
}

bool ResourceManager::AddAudioFile(const std::string& chosenPath)
{
    return CopyIntoDirectory(ResourceKind::Audio, chosenPath, FileNameOf(chosenPath));
}

bool ResourceManager::AddArchetypeFile(const std::string& chosenPath)
{
    return CopyIntoDirectory(ResourceKind::Archetype, chosenPath, FileNameOf(chosenPath));
}

bool ResourceManager::SaveAnimationAs(const Animation& animation, const std::string& path)
{
    // The shipped data is only read: a path into it saves the player's copy instead.
    const std::string target = WritablePathFor(BasePath(), WithXmlExtension(path));
    if (target.empty())
    {
        LogError("Animation not saved: there is no folder for the player's files (neither XDG_DATA_HOME nor "
                 "HOME names one)");
        return false;
    }
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    // The animation is written before the reload, which may free the registered object that the
    // reference belongs to. The reload runs even after a failed save, so the registry shows what
    // is on disk.
    const bool saved = SaveAnimation(animation, target);
    ReloadAnimations();
    return saved;
}
