/*
 * Moves whole files to and from strings in binary mode, byte for byte; a file that cannot be
 * opened reads as empty.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path &path, const std::string &contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Flushing here reports write errors that the destructor would swallow.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}
