#include "BatchRuns.h"

#include <sstream>

// The numbers as text, one line for the count of workers and one for each
// run, then the files, each ended by a zero byte, which no path holds.
std::string PackBatchRuns(const BatchRuns &batch)
{
    std::ostringstream out;
    out << batch.workers << ' ' << batch.runs.size() << ' ' << batch.files.size() << '\n';
    for (const FileRun &run : batch.runs)
        out << run.first << ' ' << run.end << '\n';
    for (const std::string &file : batch.files)
        out << file << '\0';
    return out.str();
}

std::optional<BatchRuns> UnpackBatchRuns(const std::string &bytes)
{
    std::istringstream in(bytes);
    BatchRuns batch;
    size_t runs = 0, files = 0;
    if (!(in >> batch.workers >> runs >> files) || in.get() != '\n')
        return std::nullopt;
    for (size_t i = 0; i < runs; i++) {
        FileRun run;
        if (!(in >> run.first >> run.end) || in.get() != '\n' || run.first > run.end || run.end > files)
            return std::nullopt;
        batch.runs.push_back(run);
    }
    for (std::string file; batch.files.size() < files && std::getline(in, file, '\0');)
        batch.files.push_back(file);
    if (batch.files.size() != files || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return batch;
}
