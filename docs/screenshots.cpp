// Makes the README's two pictures with the real windows, offscreen: the main
// window with a few files listed, and the log window after a batch.
//
//   tessel-screenshots OUTPUT_FOLDER
#include "Unit1.h"
#include "Unit2.h"
#include "filedrag.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

static bool WriteSample(const QString &path, int repeats)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < repeats; i++)
        file.write("Tessel packs this line, and the next one too, into a smaller file.\n");
    return true;
}

// The picture format comes from the path's suffix, here .png. Saving does not create folders, so
// an output folder that does not exist ends in the message and false.
static bool Save(QWidget *window, const QString &path)
{
    if (window->grab().save(path))
        return true;
    std::fprintf(stderr, "tessel-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessel-screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;

    const QStringList names = {QStringLiteral("report.txt"), QStringLiteral("notes & plans.md"),
                               QStringLiteral("photo-index.csv")};
    std::vector<std::string> paths;
    for (int i = 0; i < names.size(); i++) {
        const QString path = QDir(work.path()).filePath(names[i]);
        // The samples grow with their place in the list: 200, 400 and 600 lines.
        if (!WriteSample(path, 200 * (i + 1)))
            return 1;
        paths.push_back(QFile::encodeName(path).toStdString());
    }

    // Declared after application and work, so both windows are destroyed before the temporary
    // folder is removed and before QApplication goes.
    TMForm main_window;
    TLForm log_window;
    main_window.show();
    main_window.activateWindow();
    // No event loop runs in this program, so pending show, layout and paint events are handled at
    // these calls.
    QApplication::processEvents();
    main_window.FileDrag->DropPaths(paths);
    // Rows count from 0, so this selects the second one.
    main_window.FileListBox->setCurrentRow(1);
    QApplication::processEvents();
    if (!Save(&main_window, QDir(output).filePath(QStringLiteral("main-window.png"))))
        return 1;

    // click() emits its signal before it returns, so directly connected slots have already run
    // when the log window is shown.
    main_window.BtnDoEncode->click();
    log_window.resize(log_window.width(), 420);  // tall enough for the whole report
    log_window.show();
    QApplication::processEvents();
    if (!Save(&log_window, QDir(output).filePath(QStringLiteral("log-window.png"))))
        return 1;
    return 0;
}
