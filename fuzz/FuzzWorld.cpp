#include "FuzzWorld.h"

#include "app/Engine.h"
#include "app/EngineState.h"
#include "app/LaunchOptions.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "game/GameScripts.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz
{
namespace
{
namespace fs = std::filesystem;

// Lowest byte first, as WAV requires: 996 (0x3E4) in 4 bytes becomes E4 03 00 00.
void AppendLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 10 ms 48 kHz mono 16-bit WAV file of a square wave.
std::string Blip()
{
    constexpr uint32_t kFrames = 480;
    std::string bytes = "RIFF";
    // Counts the bytes after this field: 36 of header and 480 * 2 of samples, 996 in all.
    AppendLittleEndian(bytes, 36 + kFrames * 2, 4);
    bytes += "WAVEfmt ";
    for (const auto& [value, size] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {48000u, 4}, {96000u, 4}, {2u, 2}, {16u, 2}})
        AppendLittleEndian(bytes, value, size);
    bytes += "data";
    AppendLittleEndian(bytes, kFrames * 2, 4);
    // The sign flips every 24 frames, so a period is 48 frames: ten periods of 1 kHz between -8192
    // and 8192.
    for (uint32_t i = 0; i < kFrames; ++i)
        AppendLittleEndian(bytes, (i / 24) % 2 ? 0x2000u : 0xE000u, 2);
    return bytes;
}
std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream in(std::filesystem::path(TOLVARA_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened ends the process here; an empty one passes and gives an empty
    // string.
    if (!in)
    {
        std::fprintf(stderr, "fuzz: cannot read %s from the source tree\n", relative.c_str());
        std::abort();
    }
    return bytes.str();
}

// The shipped resource configuration, one resource of each kind from the game's Assets, a
// short sound at the output rate (the shipped ones would be resampled on every input) and
// an archetype.
std::vector<std::pair<std::string, std::string>> ReadSamples()
{
    std::vector<std::pair<std::string, std::string>> samples;
    for (const char* relative :
         {"Assets/Configurations/ResourceConfig.xml", "Assets/Sprites/Engine/MaskWhite.png",
          "Assets/Sprites/Engine/Default.png", "Assets/Animations/Engine/Default.xml"})
        samples.emplace_back(relative, ReadSourceFile(relative));
    samples.emplace_back("Assets/Audio/Blip.wav", Blip());
    samples.emplace_back("Assets/Data/Archetypes/Family.xml",
                         ReadSourceFile("fuzz/corpus/archetype/Family.xml"));
    return samples;
}
const std::vector<std::pair<std::string, std::string>>& Samples()
{
    // Read from the source tree once: each input then only writes to its own tree.
    static const std::vector<std::pair<std::string, std::string>> samples = ReadSamples();
    return samples;
}

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::function<void()>& EndOfInputProbe()
{
    static std::function<void()> probe;
    return probe;
}

void ProbeEndOfInput()
{
    if (EndOfInputProbe())
        EndOfInputProbe()();
}

void MakeHeadless()
{
    g_headless = true;
    // Headless as the game knows it too: a windowed start would record the play into the
    // user's replay folder, outside the temporary tree.
    g_launchOptions.headless = true;
    platform::UseVirtualClock(0.1);
}

// An entry of a tree as far as an input can change it.
struct EntryState
{
    fs::file_type type = fs::file_type::none;
    fs::perms perms = fs::perms::none;
    off_t size = 0;
    timespec time{};
    std::string bytes; // a file's content or a link's target; kept for the baseline only
};
// By path relative to the root; a folder comes before what it holds.
using TreeState = std::map<std::string, EntryState>;

fs::file_type TypeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return fs::file_type::regular;
    if (S_ISDIR(mode))
        return fs::file_type::directory;
    if (S_ISLNK(mode))
        return fs::file_type::symlink;
    return fs::file_type::unknown; // a FIFO, a socket, a device: never in a baseline
}

std::string ReadAt(int folder, const char* name)
{
    std::string bytes;
    const int file = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t got; file >= 0 && (got = ::read(file, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    if (file >= 0)
        ::close(file);
    return bytes;
}

// One status call an entry, as the tree is walked every input.
void Walk(int folder, const std::string& relative, bool withBytes, TreeState& tree)
{
    DIR* listing = ::fdopendir(folder);
    if (!listing)
    {
        ::close(folder);
        return;
    }
    while (const dirent* found = ::readdir(listing))
    {
        const std::string_view name = found->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status = {};
        if (::fstatat(folder, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        EntryState entry;
        entry.type = TypeOf(status.st_mode);
        entry.perms = static_cast<fs::perms>(status.st_mode & 07777);
        const std::string path = relative.empty() ? std::string(name) : relative + "/" + std::string(name);
        if (entry.type == fs::file_type::regular)
        {
            entry.size = status.st_size;
            entry.time = status.st_mtim;
            if (withBytes)
                entry.bytes = ReadAt(folder, found->d_name);
        }
        else if (entry.type == fs::file_type::symlink)
        {
            char target[4096];
            const ssize_t length = ::readlinkat(folder, found->d_name, target, sizeof target);
            entry.bytes.assign(target, static_cast<size_t>(std::max<ssize_t>(length, 0)));
        }
        tree.emplace(path, std::move(entry));
        if (S_ISDIR(status.st_mode))
        {
            const int inside =
                ::openat(folder, found->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inside >= 0)
                Walk(inside, path, withBytes, tree);
        }
    }
    ::closedir(listing);
}

TreeState Snapshot(const fs::path& root, bool withBytes)
{
    TreeState tree;
    const int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
        Walk(folder, "", withBytes, tree);
    return tree;
}

// The tree's own files carry a fixed old time: a write, however soon after the last one,
// gives a file the present time, so that no change of the same size goes unseen.
constexpr timespec kBaselineTime{946684800, 0};

void GiveBaselineTime(const fs::path& path)
{
    const timespec times[2] = {kBaselineTime, kBaselineTime};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool SameEntry(const EntryState& now, const EntryState& was)
{
    if (now.type != was.type || now.perms != was.perms)
        return false;
    if (now.type == fs::file_type::regular)
        return now.size == was.size && now.time.tv_sec == was.time.tv_sec &&
               now.time.tv_nsec == was.time.tv_nsec;
    return now.type != fs::file_type::symlink || now.bytes == was.bytes;
}

// Tells whether anything below a tree's folders was written, made, removed or renamed since
// it last looked, so that a tree no input touched is not walked.
class TreeWatch
{
public:
    TreeWatch() : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~TreeWatch()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    TreeWatch(const TreeWatch&) = delete;
    TreeWatch& operator=(const TreeWatch&) = delete;

    // Watches the root and each folder of `tree`.
    void Watch(const fs::path& root, const TreeState& tree)
    {
        Watch(root);
        for (const auto& [relative, entry] : tree)
            if (entry.type == fs::file_type::directory)
                Watch(root / relative);
    }

    // Watches one folder (again, after it was made anew).
    void Watch(const fs::path& folder)
    {
        constexpr uint32_t kWrites = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_CLOSE_WRITE;
        if (m_watch >= 0)
            ::inotify_add_watch(m_watch, folder.c_str(), kWrites);
    }

    // True when something happened since the last call, or when it cannot tell.
    bool Changed()
    {
        if (m_watch < 0)
            return true;
        bool changed = false;
        alignas(inotify_event) char events[4096];
        while (::read(m_watch, events, sizeof events) > 0)
            changed = true;
        return changed;
    }

private:
    int m_watch;
};

} // namespace

// A temporary Assets tree kept for the process and put back as it was made before and after
// each input: every entry the baseline does not have, or has otherwise, removed; every one it
// has and the tree lacks, made again.
class Tree
{
public:
    explicit Tree(Resources resources) : m_resources(resources)
    {
        m_assets = std::make_unique<test::TempAssets>();
        fs::current_path(m_assets->Previous());
        if (resources == Resources::Samples)
            for (const auto& [relative, bytes] : Samples())
                WriteFile(Root() / relative, bytes);
        for (const auto& [relative, entry] : Snapshot(Root(), false))
            if (entry.type == fs::file_type::regular)
                GiveBaselineTime(Root() / relative);
        m_baseline = Snapshot(Root(), true);
        m_watch.Watch(Root(), m_baseline);
        m_watch.Changed();
    }

    Resources Kind() const { return m_resources; }
    const fs::path& Root() const { return m_assets->Root(); }
    test::TempAssets& Assets() { return *m_assets; }

    // Works in the tree, with the player's folders in it, as the tests' trees do; the
    // fuzzer's own paths may be relative, so Leave goes back to where the process was.
    void Enter()
    {
        std::error_code error;
        m_outside = fs::current_path(error);
        fs::current_path(Root(), error);
        // The same values every time: the environment keeps no new string.
        setenv("XDG_DATA_HOME", (Root() / "user/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Root() / "user/config").c_str(), 1);
    }

    void Leave()
    {
        std::error_code error;
        fs::current_path(m_outside, error);
    }

    // Puts the tree back; `changed` gains every file (not folder) that was not as made.
    void Restore(std::set<std::string>& changed)
    {
        if (!m_watch.Changed())
            return;
        const fs::path& root = Root();
        std::error_code error;
        std::set<std::string> kept;
        bool folderRemoved = false;
        const auto note = [&changed](const std::string& relative, fs::file_type type)
        {
            // A folder's own coming and going changes no scan; what it holds is listed entry
            // by entry.
            if (type != fs::file_type::directory)
                changed.insert(relative);
        };
        for (const auto& [relative, now] : Snapshot(root, false))
        {
            const auto was = m_baseline.find(relative);
            if (was != m_baseline.end() && SameEntry(now, was->second))
            {
                kept.insert(relative);
                continue;
            }
            note(relative, now.type);
            folderRemoved = folderRemoved || now.type == fs::file_type::directory;
            fs::remove_all(root / relative, error);
        }
        for (auto& [relative, was] : m_baseline)
        {
            const fs::path path = root / relative;
            // What a removed folder held is gone even where it matched.
            if (folderRemoved ? fs::symlink_status(path, error).type() != fs::file_type::not_found
                              : kept.contains(relative))
                continue;
            note(relative, was.type);
            if (was.type == fs::file_type::directory)
            {
                fs::create_directory(path, error);
                m_watch.Watch(path);
            }
            else if (was.type == fs::file_type::symlink)
                fs::create_symlink(was.bytes, path, error);
            else
            {
                WriteFile(path, was.bytes);
                GiveBaselineTime(path);
            }
            fs::permissions(path, was.perms, fs::perm_options::replace | fs::perm_options::nofollow, error);
        }
        // What putting it back did is no change of an input's.
        m_watch.Changed();
    }

private:
    Resources m_resources;
    std::unique_ptr<test::TempAssets> m_assets;
    TreeState m_baseline;
    TreeWatch m_watch;
    fs::path m_outside;
};

namespace
{
// The process's one shared world (see Input).
class SharedWorld
{
public:
    explicit SharedWorld(Resources resources)
    {
        InstallGameScripts();
        test::ResetEngineState();
        m_tree = std::make_unique<Tree>(resources);
        MakeHeadless();
    }

    ~SharedWorld()
    {
        m_engine.reset();
        test::ResetEngineState();
        m_tree.reset();
    }

    Resources Kind() const { return m_tree->Kind(); }
    const fs::path& Root() const { return m_tree->Root(); }

    void Begin()
    {
        m_tree->Enter();
        m_tree->Restore(m_changed);
        m_written.clear();
    }

    std::string Write(const std::string& relative, const uint8_t* data, size_t size)
    {
        m_written.insert(relative);
        const fs::path path = Root() / relative;
        WriteFile(path, {reinterpret_cast<const char*>(data), size});
        return path.string();
    }

    Engine* Start()
    {
        m_engine = std::make_unique<Engine>();
        m_engine->ShareResources(StaleKinds());
        m_engine->Initialize();
        m_changed.clear();
        return m_engine->StartupFailed() ? nullptr : m_engine.get();
    }

    void RunFrames(int frames)
    {
        for (int i = 0; i < frames && m_engine && g_running; ++i)
            m_engine->RunFrame();
    }

    void End()
    {
        ProbeEndOfInput();
        // The tree and the resources are put back while the engine that can read them still
        // stands, so that what an input made is freed within the input (the fuzzer's leak
        // check counts on it). A manager whose engine did not start is not trusted further.
        // Nor is one with a level list, which only the editor's saves fill (a fresh manager
        // has none).
        const bool started = m_engine && !m_engine->StartupFailed();
        m_tree->Restore(m_changed);
        if (started && ResourceManager::HasInstance())
            ResourceManager::Instance()->Reload(StaleKinds());
        const bool reusable =
            started && ResourceManager::HasInstance() && ResourceManager::Instance()->LevelList().empty();
        m_changed.clear();
        m_written.clear();
        m_engine.reset();
        if (reusable)
            ResetEngineStateSharingResources();
        else
            test::ResetEngineState();
        MakeHeadless();
        m_tree->Leave();
    }

private:
    // The kinds of resource whose folders hold a path changed since their scan or written by
    // this input; archetypes too when another kind changed, since templates look them up.
    std::set<ResourceKind> StaleKinds() const
    {
        std::set<ResourceKind> stale;
        if (!ResourceManager::HasInstance())
            return stale;
        const ResourceManager* resources = ResourceManager::Instance();
        std::vector<std::string> paths(m_changed.begin(), m_changed.end());
        paths.insert(paths.end(), m_written.begin(), m_written.end());
        if (paths.empty())
            return stale;
        for (ResourceKind kind : {ResourceKind::Audio, ResourceKind::Shader, ResourceKind::Sprite,
                                  ResourceKind::Animation, ResourceKind::Archetype})
            for (const std::string& folder : {resources->Directory(kind), resources->UserDirectory(kind)})
                if (!folder.empty() && HoldsAny(folder, paths))
                    stale.insert(kind);
        if (!stale.empty() && *stale.begin() < ResourceKind::Archetype)
            stale.insert(ResourceKind::Archetype);
        return stale;
    }

    bool HoldsAny(const std::string& folder, const std::vector<std::string>& paths) const
    {
        const std::string& prefix = TreePathOf(folder);
        for (const std::string& path : paths)
            if (path.starts_with(prefix + "/"))
                return true;
        return false;
    }

    // A resource folder as a path within the tree; the folders stay the same from input to
    // input, so each is worked out once.
    const std::string& TreePathOf(const std::string& folder) const
    {
        auto [known, added] = m_treePaths.try_emplace(folder);
        if (added)
        {
            const fs::path absolute = fs::path(folder).is_absolute() ? fs::path(folder) : Root() / folder;
            known->second = absolute.lexically_normal().lexically_relative(Root()).generic_string();
        }
        return known->second;
    }

    std::unique_ptr<Tree> m_tree;
    mutable std::map<std::string, std::string> m_treePaths;
    std::set<std::string> m_changed;
    std::set<std::string> m_written;
    std::unique_ptr<Engine> m_engine;
};

// Never destroyed at exit: the engine's shutdown does not belong among the static
// destructors. Only its tree is removed then.
SharedWorld* g_sharedWorld = nullptr;

SharedWorld& Shared(Resources resources)
{
    static const bool removedAtExit = []
    {
        std::atexit(
            []
            {
                std::error_code error;
                if (g_sharedWorld)
                    fs::remove_all(g_sharedWorld->Root(), error);
            });
        return true;
    }();
    (void)removedAtExit;
    if (g_sharedWorld && g_sharedWorld->Kind() != resources)
        DiscardSharedWorld();
    if (!g_sharedWorld)
        g_sharedWorld = new SharedWorld(resources);
    return *g_sharedWorld;
}
} // namespace

void DiscardSharedWorld()
{
    delete g_sharedWorld;
    g_sharedWorld = nullptr;
}

void SetEndOfInputProbe(std::function<void()> probe)
{
    EndOfInputProbe() = std::move(probe);
}

Input::Input(Resources resources)
{
    Shared(resources).Begin();
}

Input::~Input()
{
    g_sharedWorld->End();
}

const fs::path& Input::Root() const
{
    return g_sharedWorld->Root();
}

std::string Input::Write(const std::string& relative, const uint8_t* data, size_t size)
{
    return g_sharedWorld->Write(relative, data, size);
}

Engine* Input::StartEngine()
{
    return g_sharedWorld->Start();
}

void Input::RunFrames(int frames)
{
    g_sharedWorld->RunFrames(frames);
}

namespace
{
// The process state put back, all but the component registry: what the program is made of,
// the same for every input, is entered once.
void ResetAllButRegistry()
{
    if (FactorySys::HasInstance())
        FactorySys::Instance()->KeepComponentRegistry();
    ResetEngineStateSharingResources();
    SoundSys::DestroyInstance();
    ResourceManager::DestroyInstance();
}
} // namespace

World::World(Resources resources)
{
    InstallGameScripts();
    ResetAllButRegistry();
    // One tree a process for each kind, put back before every input: making and removing a
    // whole tree cost more than the start-up it serves.
    static std::unique_ptr<Tree> trees[2];
    std::unique_ptr<Tree>& tree = trees[resources == Resources::Samples ? 1 : 0];
    if (!tree)
        tree = std::make_unique<Tree>(resources);
    m_tree = tree.get();
    m_tree->Enter();
    std::set<std::string> changed;
    m_tree->Restore(changed);
    MakeHeadless();
}

World::~World()
{
    ProbeEndOfInput();
    if (FactorySys::HasInstance())
        FactorySys::Instance()->KeepComponentRegistry();
    m_engine.reset();
    ResetAllButRegistry();
    m_tree->Leave();
}

test::TempAssets& World::Assets()
{
    return m_tree->Assets();
}

void World::AddSampleResources() const
{
    for (const auto& [relative, bytes] : Samples())
        WriteFile(m_tree->Root() / relative, bytes);
}

std::string World::Write(const std::string& relative, const uint8_t* data, size_t size) const
{
    const fs::path path = m_tree->Root() / relative;
    WriteFile(path, {reinterpret_cast<const char*>(data), size});
    return path.string();
}

// The world keeps ownership, even of an engine whose start-up failed. RunFrames does not check for
// that failure, so callers must stop on null.
Engine* World::StartEngine()
{
    m_engine = std::make_unique<Engine>();
    m_engine->Initialize();
    return m_engine->StartupFailed() ? nullptr : m_engine.get();
}

void World::RunFrames(int frames)
{
    for (int i = 0; i < frames && m_engine && g_running; ++i)
        m_engine->RunFrame();
}

bool NamesParentFolder(const uint8_t* data, size_t size)
{
    // Parsed the way the engine parses, so that character references count too.
    pugi::xml_document document;
    // XML that does not parse counts as naming no parent folder, so such an input still runs.
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        return false;
    struct Finder : pugi::xml_tree_walker
    {
        bool found = false;
        bool for_each(pugi::xml_node& node) override
        {
            // Matches ".." anywhere in the decoded text, so "a..b" counts as well as "../a".
            found = found || std::string_view(node.value()).find("..") != std::string_view::npos;
            for (const pugi::xml_attribute& attribute : node.attributes())
                found = found || std::string_view(attribute.value()).find("..") != std::string_view::npos;
            // Returning false ends the traversal at the first match.
            return !found;
        }
    } finder;
    document.traverse(finder);
    return finder.found;
}

std::string FirstCorpusFolder(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        std::error_code error;
        // The error_code overload does not throw: a path that is missing or unreadable is passed
        // over like an option.
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], error))
            return argv[i];
    }
    return {};
}
} // namespace fuzz
