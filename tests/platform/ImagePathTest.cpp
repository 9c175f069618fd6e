#include "platform/ImagePath.h"

#include "platform/ShiftJis.h"
#include "tests/support/InFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

} // namespace

TEST(ImagePath, WindowsNamesFindTheFilesBesideTheDrawing)
{
    const TempDir temp;
    const fs::path drawings = temp.Path() / "drawings";
    const fs::path work = temp.Path() / "work";
    Touch(drawings / "Plan.BMP");
    const std::string photo = SjisToUtf8(sj(u8"写真.jpg")); // on disk in UTF-8
    Touch(drawings / photo);
    Touch(drawings / "images" / "site.bmp");
    Touch(drawings / "Logo.png");
    // The same names in the current folder, which is not the drawing's.
    Touch(work / "images" / "site.bmp");
    Touch(work / "Logo.png");
    const TInFolder in_work(work);

    struct Row {
        std::string name; // Shift-JIS, as the drawing holds it
        fs::path expected;
        // The drawing's folder; none for a drawing named from the current
        // folder.
        fs::path folder;
    };
    const Row rows[] = {
        // Relative names from the drawing's folder, "\" as "/".
        { "images\\site.bmp", drawings / "images" / "site.bmp", drawings },
        { "logo.PNG", drawings / "Logo.png", drawings },
        { "images\\site.bmp", "images/site.bmp", "" },
        { "LOGO.png", "./Logo.png", "" },
        // A drive letter never exists here: the drawing's folder, any case.
        { "C:\\CAD\\DATA\\plan.bmp", drawings / "Plan.BMP", drawings },
        { "d:/old/" + sj(u8"写真.jpg"), drawings / photo, drawings },
        // Not beside the name either: the drawing's folder.
        { "missing\\PLAN.bmp", drawings / "Plan.BMP", drawings },
        // Nowhere: the path the name gives, which will not open.
        { "nothing.bmp", drawings / "nothing.bmp", drawings },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + " in " + row.folder.string());
        EXPECT_EQ(ResolveImagePath(row.name, row.folder), row.expected);
    }
}
