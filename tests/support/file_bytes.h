// Whole files read into and written from byte strings.
#pragma once

#include <filesystem>
#include <string>

std::string ReadBytes(const std::filesystem::path &path);

// Replaces the file's contents; throws when they cannot be written.
void WriteBytes(const std::filesystem::path &path, const std::string &contents);
