#pragma once

// A copy of an Assets/ tree in a fresh temporary folder, the working directory while it lives,
// so that nothing a benchmark's engine writes back reaches the repository.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class AssetsCopy
{
public:
    AssetsCopy(const std::filesystem::path& assets, const std::string& prefix)
        : m_previous(std::filesystem::current_path())
    {
        std::random_device seed;
        m_root =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(std::mt19937_64(seed())()));
        std::filesystem::create_directories(m_root);
        std::filesystem::copy(assets, m_root / "Assets", std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_root);
    }
    ~AssetsCopy()
    {
        std::error_code error;
        std::filesystem::current_path(m_previous, error);
        std::filesystem::remove_all(m_root, error);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};
