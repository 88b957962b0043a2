#pragma once

#include <filesystem>
#include <string>

// Makes folder the process's current folder for this object's lifetime.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};
