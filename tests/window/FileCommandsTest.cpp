// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Printer.h"
#include "files/AtomicFile.h"
#include "files/FunctionFile.h"
#include "tracers/PointBudget.h"
#include "window/CommandDispatcher.h"
#include "window/WindowFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace drovan {
namespace {

namespace fs = std::filesystem;

// The point budget keeps every picture it allows within what Save writes: at
// FileBytesPerPoint bytes a point, a picture of as many points as the file's size allows
// saves, split into curves of every length (long ones stored as pieces), over a few functions.
TEST(PointBudgetAndFile, EveryPictureThePointBudgetAllowsIsSaved) {
    // The strict inequality leaves some bytes of each point's allowance for what a file holds
    // besides points.
    static_assert(CurveRecord::PointBytes < FileBytesPerPoint);
    EXPECT_LE(MaxPointBudget * FileBytesPerPoint, MaxFileSize);
    VariableCells cells;
    FunctionList functions;
    // The template must be in the list first, because the functions below are made from index 0.
    functions.append(std::make_unique<FunctionDef>(makeTemplate()));
    std::size_t points = 0;
    for (int f = 0; f < 3; ++f) {
        functions.append(
            std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(f), functions[0])));
        compileExpression(functions[functions.count() - 1], "x*y+sin(x)", cells);
        for (const std::size_t length :
             {std::size_t{1}, std::size_t{2}, std::size_t{65535}, std::size_t{70001}}) {
            // Length 1 has the highest cost per point for whatever a curve stores besides its
            // points, 65535 is the largest 16-bit count, and 70001 needs more than one piece.
            auto curve = std::make_unique<CurveRecord>();
            for (std::size_t i = 0; i < length; ++i)
                curve->appendPoint(i, -static_cast<long double>(i), i);
            functions[functions.count() - 1].curves.append(std::move(curve));
            // Ends at 3 * (1 + 2 + 65535 + 70001) = 406617 points.
            points += length;
        }
    }
    // The size limit passed here is exactly the allowance for these points, so names, formulas and
    // curve headers have to fit into what the points leave over.
    const FunctionFileBytes file =
        encodeFunctionFile(PlotView{}, functions, cells, points * FileBytesPerPoint);
    EXPECT_TRUE(file.bytes);
    EXPECT_EQ(file.problem, SaveProblem::None);
}

// Gives each test a window and a folder of its own on disk. The helpers queue a file name and then
// run the file function that asks for it; messages shown by the window end up in services.log, so
// an empty log means success.
class FileCommands : public testing::WindowFixture {
  protected:
    fs::path folder;

    FileCommands() {
        // The process number and the test's name keep tests that run side by side out of each
        // other's files.
        folder =
            fs::temp_directory_path() / ("drovan-files-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so a folder left by an interrupted run could otherwise
        // bring old files into this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~FileCommands() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }

    void save(const std::string& file) {
        services.queueFileName(file);
        saveFile(window);
    }
    void open(const std::string& file) {
        services.queueFileName(file);
        openFile(window);
    }
    void merge(const std::string& file) {
        services.queueFileName(file);
        mergeFile(window);
    }
    static std::string contentOf(const std::string& file) { return readWholeFile(file).value_or("<none>"); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the next step reads it.
    static void writeBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The second point has an undefined y, so files made from this function also carry a break in
    // a curve.
    FunctionDef& addLevel(const std::string& name, const char* formula) {
        FunctionDef& f = addFunction(name, LevelCurve);
        compileExpression(f, formula, window.cells);
        f.curves.append(std::make_unique<CurveRecord>(curveOf({{0.5L, 0.25L, 0}, {1, UndefinedValue, 1}})));
        return f;
    }
};

TEST_F(FileCommands, SavedStateOpensBackEqual) {
    addLevel("circle", "x^2+y^2");
    FunctionDef& graph = addFunction("graph", Function);
    compileExpression(graph, "sin x", window.cells);
    // One end of the interval is set and the other stays undefined, so both forms pass through the
    // file.
    graph.intervalFrom = -1;
    window.view.axesPen = Pen{{1, 2, 3}, 4};
    save(path("state.fct"));
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty log.
    ASSERT_TRUE(services.log.empty()) << services.log.front();

    ScriptedServices otherServices;
    ScriptedHost otherHost;
    // A second window with its own services and host opens the file, so nothing can be left over
    // from the window that saved it. The host is attached after the window exists, since the
    // window's constructor needs the host.
    PlotWindow other(otherServices, otherHost);
    otherHost.attach(&other);
    other.resizeView(580, 440);
    otherServices.queueFileName(path("state.fct"));
    openFile(other);
    ASSERT_TRUE(otherServices.log.empty());
    // The template and the two added functions.
    ASSERT_EQ(other.functions.count(), 3);
    EXPECT_EQ(other.functions[1].name, "circle");
    EXPECT_EQ(printExpression(*other.functions[1].expression), "x^2+y^2");
    EXPECT_EQ(printExpression(*other.functions[1].derivative1),
              printExpression(*window.functions[1].derivative1));
    ASSERT_EQ(other.functions[1].curves.count(), 1);
    EXPECT_EQ(other.functions[1].curves[0][1].y, UndefinedValue);
    EXPECT_EQ(other.functions[2].intervalFrom, -1);
    EXPECT_EQ(other.functions[2].intervalTo, UndefinedValue);
    EXPECT_EQ(other.view.axesPen, (Pen{{1, 2, 3}, 4}));
    // The combo box lists neither the template nor the function of nature Function.
    EXPECT_EQ(other.comboEntries(), std::vector<std::string>{"circle"});
    EXPECT_EQ(other.currentFunction(), &other.functions[0]);
    EXPECT_EQ(otherHost.dialogCloses, 1);
    // What the file holds is what a second save writes.
    otherServices.queueFileName(path("again.fct"));
    saveFile(other);
    // Comparing the two files byte by byte also covers fields that the checks above don't name.
    EXPECT_EQ(contentOf(path("again.fct")), contentOf(path("state.fct")));
}

TEST_F(FileCommands, OpenMakesTheFileTemplateTheTemplate) {
    window.functions[0].step = 0.5;
    window.functions[0].nature = LevelCurve;
    save(path("template.fct"));
    // Changed after the save, so the value 0.5 found below must come from the file. 0.5 is exact
    // in binary, which is why the double equals 0.5L.
    window.functions[0].step = 0.01;
    open(path("template.fct"));
    EXPECT_EQ(window.functions[0].step, 0.5L);
    EXPECT_EQ(makeFromTemplate("new", window.functions[0]).nature, LevelCurve);
}

TEST_F(FileCommands, InvalidFilesChangeNothing) {
    addLevel("mine", "x*y");
    save(path("good.fct"));
    const std::string good = contentOf(path("good.fct"));
    // An empty file, one that is not in the format, one cut short by 3 bytes and one with extra
    // bytes after a valid content.
    const std::string cases[] = {"", "garbage", good.substr(0, good.size() - 3), good + "trailing"};
    int i = 0;
    for (const std::string& bytes : cases) {
        const std::string file = path(("bad" + std::to_string(i++) + ".fct").c_str());
        writeBytes(file, bytes);
        for (bool merging : {false, true}) {
            services.log.clear();
            // A mark that a successful open would not be expected to leave: the refused file must
            // not even reset the highlight.
            window.highlight.x = 1;
            merging ? merge(file) : open(file);
            // The counter was raised when the file name was made, so the number printed here is
            // one more than the case's index.
            ASSERT_EQ(services.log.size(), 1u) << i;
            EXPECT_EQ(services.log[0],
                      merging ? "message: Open and merge: Invalid file." : "message: Open: Invalid file.");
            ASSERT_EQ(window.functions.count(), 2);
            EXPECT_EQ(window.functions[1].name, "mine");
            EXPECT_EQ(window.highlight.x, 1);
        }
    }
    services.log.clear();
    open(path("missing.fct"));
    EXPECT_EQ(services.log, std::vector<std::string>{"message: Open: Invalid file."});
}

TEST_F(FileCommands, CancelledDialogsDoNothing) {
    // The repaints so far; a cancelled command must not add one.
    const int repaints = host.repaints;
    openFile(window);
    mergeFile(window);
    saveFile(window);
    saveAsBitmap(window);
    EXPECT_TRUE(services.log.empty());
    EXPECT_EQ(host.repaints, repaints);
}

TEST_F(FileCommands, FailedSaveLeavesTheTargetUntouched) {
    const std::string target = path("keep.fct");
    writeBytes(target, "precious");
    // A derived text longer than the format's 16-bit lengths cannot be stored.
    FunctionDef& f = addFunction("long", LevelCurve);
    // Built by hand as x+y+y+... with 40000 additions. Each adds at least the two characters "+y",
    // so the text passes 80000 characters, well over the limit of 65535.
    ExprTree sum = makeVariable(window.cells.variableX);
    for (int i = 0; i < 40000; ++i) {
        auto node = std::make_unique<ExprNode>(NodeAdd);
        // The sum so far moves into the left branch of the new node, so one tree is extended
        // without copying it.
        node->left = std::move(sum);
        node->right = makeVariable(window.cells.variableY);
        sum = std::move(node);
    }
    f.derivative1 = std::move(sum);
    save(target);
    EXPECT_EQ(services.log,
              std::vector<std::string>{"message: Save: The function \"long\" has a formula or a "
                                       "derivative longer than 65535 characters, more than a "
                                       "function file can hold. Nothing was saved."});
    EXPECT_EQ(contentOf(target), "precious");
    // Without the long function the list can be saved again, so the failures that follow come from
    // the path alone.
    window.functions.removeAt(1);
    services.log.clear();
    save((folder / "no such folder" / "x.fct").string());
    EXPECT_EQ(services.log, std::vector<std::string>{"message: Save: Invalid file."});
    // A file nobody may write is refused as writing it in place would be, for root too.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    services.log.clear();
    save(target);
    EXPECT_EQ(services.log, std::vector<std::string>{"message: Save: Invalid file."});
    EXPECT_EQ(contentOf(target), "precious");
}

TEST_F(FileCommands, ASaveTheFormatCannotHoldSaysWhatAndNamesTheFunction) {
    const std::string target = path("keep.fct");
    writeBytes(target, "precious");
    FunctionDef& f = addLevel("crowded", "x*y");
    // addLevel has stored one curve already, so these 65535 empty ones make 65536, one more than
    // the format holds. Empty curves count like others.
    for (int i = 0; i < 0xFFFF; ++i)
        f.curves.append(std::make_unique<CurveRecord>());
    save(target);
    EXPECT_EQ(services.log,
              std::vector<std::string>{"message: Save: The function \"crowded\" has more than 65535 "
                                       "curves, more than a function file can hold. Nothing was "
                                       "saved."});
    EXPECT_EQ(contentOf(target), "precious");
    // Back to exactly 65535 curves, the largest number that can be saved.
    f.curves.removeAt(0);
    services.log.clear();
    save(target);
    EXPECT_TRUE(services.log.empty());
}

// The derivative of this 249-character formula prints to some 93,000 characters.
TEST_F(FileCommands, AFormulaWithAVeryLongDerivativeSavesAndOpensBack) {
    // Starts with one character and grows by two at a time: 1 + 124 * 2 = 249.
    std::string tower = "x";
    while (tower.size() + 2 <= MaxFormulaLength)
        tower += "^x";
    FunctionDef& f = addFunction("tower", Function);
    compileExpression(f, tower, window.cells);
    // Makes sure the derivative still passes the 16-bit length. If it were simplified to a shorter
    // text, the test would no longer cover the long case.
    ASSERT_GT(printExpression(*f.derivative1).size(), 0xFFFFu);
    // Opening the file replaces the window's functions, so the expected tree has to be a copy.
    const ExprTree expected = copyTree(*f.derivative1);
    save(path("tower.fct"));
    ASSERT_TRUE(services.log.empty()) << services.log.front();
    open(path("tower.fct"));
    ASSERT_TRUE(services.log.empty()) << services.log.front();
    ASSERT_EQ(window.functions.count(), 2);
    EXPECT_TRUE(treesEqual(*window.functions[1].derivative1, *expected));
}

TEST_F(FileCommands, MergeWarnsOnlyForDifferentZoom) {
    addLevel("a", "x");
    // Only the position of the axes differs from the window at the first merge, and that must not
    // bring the warning.
    window.view.axesX = 3;
    save(path("axes.fct"));
    // Removes the function just saved, so the first merge finds no name in use and asks nothing.
    window.functions.removeAt(1);
    window.view.axesX = 0;
    merge(path("axes.fct"));
    EXPECT_TRUE(services.log.empty());
    // The template and "a": the file's own template is not added by a merge.
    EXPECT_EQ(window.functions.count(), 2);
    EXPECT_EQ(window.comboEntries(), std::vector<std::string>{"a"});

    window.view.centreX = 1;
    // "a" is in the window since the first merge, so the second one asks for a new name; the
    // cancelled answer leaves it out.
    services.queueInput(std::nullopt);
    merge(path("axes.fct"));
    ASSERT_EQ(services.log.size(), 1u);
    EXPECT_EQ(services.log[0],
              "message: Open and merge: The file to merge has not the same zoom parameters as the "
              "current window. This may lead to an unexpected display.");
}

TEST_F(FileCommands, CancelledRenamesMergeNothingButRepaint) {
    addLevel("a", "x");
    addLevel("b", "y");
    save(path("two.fct"));
    const int repaints = host.repaints;
    // Another mode than DrawCurve, so that the reset at the end can be seen.
    window.clickMode = SearchLevel;
    services.queueInput(std::nullopt);
    // One answer for each of the two functions, as both names are taken.
    services.queueInput(std::nullopt);
    merge(path("two.fct"));
    EXPECT_EQ(window.functions.count(), 3);
    EXPECT_EQ(services.prompts().size(), 2u);
    // One repaint for the whole merge, not one for each function.
    EXPECT_EQ(host.repaints, repaints + 1);
    EXPECT_EQ(host.dialogCloses, 1);
    EXPECT_EQ(window.clickMode, DrawCurve);
}

TEST_F(FileCommands, RenameThatCollidesAsksAgain) {
    addLevel("a", "x");
    addLevel("b", "y");
    save(path("two.fct"));
    services.queueInput(std::string("b")); // a → b, which exists too
    services.queueInput(std::string("c")); // then c
    services.queueInput(std::string("d")); // b → d
    merge(path("two.fct"));
    ASSERT_EQ(services.prompts().size(), 3u);
    EXPECT_EQ(services.prompts()[0], "This function has an already used name. New name :");
    // The template, the window's "a" and "b", and the two merged functions, which follow in the
    // order of the file.
    ASSERT_EQ(window.functions.count(), 5);
    EXPECT_EQ(window.functions[3].name, "c");
    EXPECT_EQ(window.functions[4].name, "d");
    EXPECT_EQ(window.comboEntries(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A file holding the template and `count` more functions f1, f2, ...
std::string fileOfManyFunctions(int count, const VariableCells& cells) {
    FunctionList list;
    list.append(std::make_unique<FunctionDef>(makeTemplate()));
    for (int i = 1; i <= count; ++i)
        list.append(std::make_unique<FunctionDef>(makeFromTemplate("f" + std::to_string(i), list[0])));
    // A failed write gives an empty text, which the tests would then see refused as an invalid
    // file.
    return writeFunctionFile(PlotView{}, list, cells).value_or("");
}

TEST_F(FileCommands, AMergeThatCouldNotBeSavedAgainIsRefused) {
    const std::string file = path("many.fct");
    // 0xFFFE is 65534. The window holds the template and "mine", so the merge would make 65534 + 2
    // = 65536 functions, one too many.
    writeBytes(file, fileOfManyFunctions(0xFFFE, window.cells));
    addLevel("mine", "x");
    // The zoom now differs from the file's as well. The log below holds just the refusal, so the
    // limit is checked before the zoom warning is shown.
    window.view.centreX = 1;
    window.clickMode = SearchLevel;
    const int repaints = host.repaints;
    merge(file);
    EXPECT_EQ(services.log,
              std::vector<std::string>{"message: Open and merge: The functions of the file and the "
                                       "current ones would be more than 65535, more than a function "
                                       "file can hold. Nothing was merged."});
    EXPECT_TRUE(services.prompts().empty());
    EXPECT_EQ(window.functions.count(), 2);
    // The refusal leaves even the click mode alone, unlike a merge whose renames are all
    // cancelled.
    EXPECT_EQ(window.clickMode, SearchLevel);
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(host.dialogCloses, 0);
}

// The names are looked up in a set: 65534 functions merge at once, in file order, and the
// list they make can be saved.
TEST_F(FileCommands, TheLargestMergeKeepsTheOrderAndSavesAgain) {
    const std::string file = path("many.fct");
    writeBytes(file, fileOfManyFunctions(0xFFFE, window.cells));
    merge(file);
    EXPECT_TRUE(services.log.empty());
    // The template and 65534 merged functions make 65535, the largest list that can be saved.
    ASSERT_EQ(window.functions.count(), 0xFFFF);
    for (int i = 1; i < window.functions.count(); i += 4099)
        EXPECT_EQ(window.functions[i].name, "f" + std::to_string(i));
    // Looks at the last function by itself, because the steps of 4099 above end at index 61486.
    EXPECT_EQ(window.functions[0xFFFE].name, "f65534");
    save(path("again.fct"));
    EXPECT_TRUE(services.log.empty());
    // Only the sizes are compared: the first file was written with a default view and this one
    // with the window's.
    EXPECT_EQ(contentOf(path("again.fct")).size(), contentOf(file).size());
}

// Ctrl+S: the first Save asks for a name; later ones write the file last opened or saved
// without asking, and a merge or a failed save leaves that file as it was.
TEST_F(FileCommands, SaveWritesTheFileLastOpenedOrSaved) {
    testing::NoDialogs dialogs;
    // The bytes a save of the present state should give, made without touching a file. It must be
    // called after the last change and before the next.
    const auto bytesOfState = [this] {
        return *encodeFunctionFile(window.view, window.functions, window.cells).bytes;
    };
    addLevel("first", "x*y");
    const std::string named = path("named.fct");
    // This is the one name queued for the Save command. The later saves have none to take, so they
    // must know the file themselves.
    services.queueFileName(named);
    runCommand(window, dialogs, CmdSave);
    EXPECT_EQ(contentOf(named), bytesOfState());
    EXPECT_EQ(window.changes().file(), named);

    addLevel("second", "x-y");
    runCommand(window, dialogs, CmdSave);
    EXPECT_EQ(contentOf(named), bytesOfState());

    const std::string other = path("other.fct");
    // The same content under a second name: opening the copy moves the target of Save, and the two
    // files can then drift apart.
    fs::copy_file(named, other);
    open(other);
    addLevel("third", "x+y");
    merge(named);
    runCommand(window, dialogs, CmdSave);
    EXPECT_EQ(contentOf(other), bytesOfState());
    // "third" went into the opened file only; the merged file must not have been written.
    EXPECT_NE(contentOf(named), contentOf(other));

    // A file that cannot be written any more answers "Invalid file." and stays the target.
    fs::remove(other);
    // A folder in the file's place makes the write fail for any user, including one whom file
    // permissions don't stop.
    fs::create_directory(other);
    // The log is not cleared here, so the entry wanted is the first one added after this count.
    // More may follow it.
    const std::size_t logged = services.log.size();
    runCommand(window, dialogs, CmdSave);
    ASSERT_GT(services.log.size(), logged);
    EXPECT_EQ(services.log[logged], "message: Save: Invalid file.");
    EXPECT_EQ(window.changes().file(), other);
}

TEST_F(FileCommands, BitmapOfThePlotArea) {
    const std::string file = path("picture.bmp");
    services.queueFileName(file);
    saveAsBitmap(window);
    EXPECT_TRUE(services.log.empty());
    const std::string bytes = contentOf(file);
    // 1078 bytes are the two headers and a palette of 256 colours: 14 + 40 + 256 * 4. The picture
    // is 400 by 440 with one byte a pixel, and since 400 is a multiple of 4 the rows need no
    // padding.
    ASSERT_EQ(bytes.size(), 1078u + 400u * 440u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The grey of the progress is gone from the window after the export.
    EXPECT_EQ(host.window().pixel(300, 100), (Rgb{0, 0, 0}));
}

TEST_F(FileCommands, InvalidFileSaysWhatTheSystemAnsweredInTheStatusLine) {
    writeBytes(path("garbage.fct"), "garbage");
    // A folder with a file's name: it exists, yet it can be neither read nor written as a file.
    fs::create_directories(folder / "folder.fct");
    struct Case {
        std::function<void()> command;
        std::string box;
        std::string reason;
    };
    const Case cases[] = {
        {[&] { open(path("missing.fct")); }, "message: Open: Invalid file.", "No such file or directory"},
        {[&] { merge(path("folder.fct")); }, "message: Open and merge: Invalid file.", "Is a directory"},
        {[&] { open(path("garbage.fct")); }, "message: Open: Invalid file.", "Not a function file"},
        {[&] { save(path("no/such/folder.fct")); }, "message: Save: Invalid file.",
         "No such file or directory"},
        {[&] { save(path("folder.fct")); }, "message: Save: Invalid file.", "Is a directory"},
    };
    for (const Case& c : cases) {
        services.log.clear();
        // The reasons add up over the cases, so each case checks that exactly one was added.
        const std::size_t reasons = services.reasons().size();
        c.command();
        // The box keeps its one text; the reason goes to the status line, without a beep.
        EXPECT_EQ(services.log, std::vector<std::string>{c.box});
        ASSERT_EQ(services.reasons().size(), reasons + 1) << c.box;
        EXPECT_EQ(services.reasons().back(), c.reason) << c.box;
    }
}

TEST_F(FileCommands, OpenAndSaveSettleTheChangesAndNameTheFile) {
    EXPECT_FALSE(window.changes().any());
    EXPECT_EQ(window.changes().file(), "");
    addLevel("mine", "x*y");
    // addLevel changes the list directly and not through a command, so the change has to be noted
    // by hand.
    window.noteChange();
    ASSERT_TRUE(window.changes().any());
    // A save that fails settles nothing.
    save(path("no/such/folder.fct"));
    EXPECT_TRUE(window.changes().any());
    save(path("saved.fct"));
    EXPECT_FALSE(window.changes().any());
    EXPECT_EQ(window.changes().file(), path("saved.fct"));

    window.noteChange();
    writeBytes(path("garbage.fct"), "garbage");
    open(path("garbage.fct"));
    // Opening a file that is refused keeps the window's functions, so the unsaved change must
    // still be reported.
    EXPECT_TRUE(window.changes().any());
    open(path("saved.fct"));
    EXPECT_FALSE(window.changes().any());
    // A merge, as the menu sends it, is a change when it adds functions; one that adds none is not.
    testing::NoDialogs dialogs;
    services.queueFileName(path("saved.fct"));
    // The file's "mine" collides with the window's, and the cancelled rename leaves the merge with
    // nothing to add.
    services.queueInput(std::nullopt);
    runCommand(window, dialogs, CmdMerge);
    EXPECT_FALSE(window.changes().any());
    services.queueFileName(path("saved.fct"));
    services.queueInput("other");
    runCommand(window, dialogs, CmdMerge);
    EXPECT_TRUE(window.changes().any());
    // The template, "mine" and the merged copy named "other".
    EXPECT_EQ(window.functions.count(), 3);
}

} // namespace
} // namespace drovan
