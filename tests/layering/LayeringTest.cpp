// The libraries include only from their own level or below (the order and
// what stands outside it: tests/layering/IncludeOrder.h).

#include "tests/layering/IncludeOrder.h"

#include "tests/layering/CaseFiles.h"
#include "tests/layering/SourceTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads the real tree at ZUVIEW_SOURCE_DIR, a path given to the build.
TEST(Layering, NoLibraryIncludesFromAboveIt)
{
    // A missing tree would produce no findings and pass, so the test stops here instead.
    ASSERT_TRUE(HoldsTheSources(ZUVIEW_SOURCE_DIR)) << "no sources to read at " << ZUVIEW_SOURCE_DIR;
    // Each breach is its own failure, so one run lists them all rather than only the first.
    for (const TUpwardInclude& include : FindUpwardIncludes(ZUVIEW_SOURCE_DIR))
        ADD_FAILURE() << Describe(include);
}

// The includes that break the order are to be found.
const std::vector<TCaseFile> include_cases = {
    { "core/Up.h", "#include \"ui/window/MainForm.h\"", true },
    { "core/Down.h", "#include \"platform/Bitmap.h\"", false },
    { "core/regex/Up.h", "#  include <render/InfoReg.h>", true },
    { "render/Sideways.cpp", "#include \"elements/KLine.h\"", false },
    { "document/Sideways.cpp", "#include \"render/InfoReg.h\"", false },
    { "platform/IntoItsUi.h", "#include \"platform/ui/IniFile.h\"", true },
    { "platform/ui/Down.h", "#include \"document/ZhdData.h\"", false },
    { "platform/ui/Up.h", "#include \"controls/Dock97.h\"", true },
    { "controls/Up.cpp", "#include \"print/PrintJob.h\"", true },
    { "print/Down.cpp", "#include \"controls/Toolbar97.h\"", false },
    { "print/Up.cpp", "#include \"ui/window/MainForm.h\"", true },
    { "ui/Down.cpp", "#include \"print/PrintJob.h\"", false },
    { "ui/dialogs/Up.cpp", "#include \"ui/print/PrintFrame.h\"", true },
    { "ui/print/Sideways.cpp", "#include \"ui/search/SearchBar.h\"", false },
    { "ui/print/IntoTheWindow.cpp", "#include \"ui/window/MainFeature.h\"", false },
    { "ui/print/IntoTheForm.cpp", "#include \"ui/window/MainControls.h\"", true },
    { "ui/layers/IntoTheForm.h", "#include \"ui/window/MainForm.h\"", true },
    { "ui/window/MainFormParts.cpp", "#include \"ui/window/MainControls.h\"", false },
    { "ui/window/AFeature.cpp", "#include \"ui/window/MainForm.h\"", true },
    { "ui/view/IntoTheProgram.cpp", "#include \"ui/app/Program.h\"", true },
    { "elements/Relative.cpp", "#include \"../controls/Dock97.h\"", true },
    { "elements/Beside.cpp", "#include \"Sideways.h\"", false },
    { "ui/Generated.cpp", "#include \"ui_AboutBox.h\"", false },
    { "ui/System.cpp", "#include <QWidget>", false },
    { "core/Commented.h", "// #include \"ui/window/MainForm.h\"", false },
    { "document/IntoTests.cpp", "#include \"tests/support/TempDir.h\"", true },
    { "ui/IntoPlugins.cpp", "#include \"plugins/qtimage/Plugin.h\"", true },
    { "plugins/p/Abi.cpp", "#include \"platform/ImagePluginAbi.h\"", false },
    { "plugins/p/Library.cpp", "#include \"platform/Bitmap.h\"", true },
    { "controls/Form.ui", "<header>ui/window/MainForm.h</header>", true },
    { "ui/Form.ui", "<header>controls/NumberEdit.h</header>", false },
};

TEST(Layering, IncludesAboveTheirLibraryAreNamedByFileLineAndInclude)
{
    TempDir root;
    const std::vector<std::string> expected = WriteCaseFiles(root, include_cases);
    // The relative include and the one beside its file lead to files.
    root.Write("controls/Dock97.h", "");
    root.Write("elements/Sideways.h", "");

    std::vector<std::string> found;
    // The walk skips folders outside the libraries and plug-ins, so nothing under tests is read
    // even though it lies in the tree.
    for (const TUpwardInclude& include : FindUpwardIncludes(root.Path())) {
        found.push_back(include.file + ":" + std::to_string(include.line));
        EXPECT_NE(Describe(include).find(include.file + ":2: \"" + include.include + "\": "), std::string::npos)
            << Describe(include);
    }
    // Sorted so that the comparison does not depend on the order of the walk.
    std::sort(found.begin(), found.end());
    // Equality checks both sides: every breach is named, and no include that keeps the order is.
    EXPECT_EQ(found, expected);
}

} // namespace
