/*
 * Gives each benchmark process one private temporary folder and saves generated drawings in it,
 * each made at most once per name and count. The folder is made on the first call to BenchFolder
 * and removed, with everything in it, when the program ends. Its path stays empty when no
 * temporary directory is known or the folder cannot be made.
 */
#include "bench/support/BenchFolder.h"

#include "document/ZhdData.h"

#include <stdlib.h>

#include <map>
#include <system_error>
#include <utility>

namespace bench {

namespace {

class TBenchFolder {
public:
    TBenchFolder()
    {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        // mkdtemp fills in the trailing XXXXXX inside the buffer itself, so on success pattern
        // holds the name of the folder it made.
        std::string pattern = (temporary / "zuview-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TBenchFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

const std::filesystem::path& BenchFolder()
{
    // A function-local static: made on the first call and destroyed at exit, which removes the
    // folder.
    static TBenchFolder folder;
    return folder.Path();
}

std::string DrawingFile(const std::string& name, int count,
                        const std::function<std::unique_ptr<TZhdData>(int)>& make)
{
    // Keyed by name and count; a failed save is stored as an empty string, so it is not tried
    // again and callers always get back the empty string.
    static std::map<std::pair<std::string, int>, std::string> files;
    const auto key = std::make_pair(name, count);
    if (auto found = files.find(key); found != files.end())
        return found->second;
    const std::filesystem::path path = BenchFolder() / (name + "_" + std::to_string(count) + ".zhd");
    std::string saved;
    if (make(count)->SaveToFile(path.string()) == TSaveStatus::Saved)
        saved = path.string();
    return files[key] = saved;
}

} // namespace bench
