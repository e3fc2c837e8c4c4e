// A Qt generic plugin that the open-with test loads into the real Tessel
// process (QT_QPA_GENERIC_PLUGINS=tesselprobe), so that the installed
// program can be watched from outside without any hook of its own. Once the
// start-up report stands in the log, it prints the main window's file list,
// the log and whether each window has an icon to standard output, one item
// a line, and ends the program.
#include <QApplication>
#include <QGenericPlugin>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

QWidget *TopLevel(const char *class_name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), class_name) == 0)
            return widget;
    return nullptr;
}

QString LogText()
{
    QWidget *log_window = TopLevel("TLForm");
    QPlainTextEdit *memo = log_window ? log_window->findChild<QPlainTextEdit *>() : nullptr;
    return memo ? memo->toPlainText() : QString();
}

bool StartUpReported(const QString &log)
{
    return log.contains(QStringLiteral("= READY =")) ||
           log.contains(QStringLiteral("recommanded DLL version = 1.3.5"));
}

void PrintLine(const char *kind, const QString &text)
{
    std::printf("%s %s\n", kind, text.toLocal8Bit().constData());
}

void Report()
{
    QWidget *main_window = TopLevel("TMForm");
    QListWidget *list = main_window ? main_window->findChild<QListWidget *>() : nullptr;
    for (int i = 0; list && i < list->count(); i++)
        PrintLine("LIST", list->item(i)->text());
    for (const QString &line : LogText().split(QLatin1Char('\n')))
        PrintLine("LOG", line);
    for (const char *class_name : {"TMForm", "TLForm"}) {
        QWidget *window = TopLevel(class_name);
        const bool has_icon = window && !window->windowIcon().isNull();
        PrintLine("ICON", QString::fromLatin1(class_name) + (has_icon ? " set" : " none"));
    }
    std::fflush(stdout);
}

class OpenWithProbe : public QObject {
public:
    OpenWithProbe()
    {
        connect(&poll_, &QTimer::timeout, this, &OpenWithProbe::Poll);
        poll_.start(20);
    }

private:
    // Reports one poll after the start-up report appeared, so that the
    // first activation has run to its end.
    void Poll()
    {
        polls_++;
        if (seen_report_) {
            Report();
            QCoreApplication::exit(0);
        } else if (StartUpReported(LogText())) {
            seen_report_ = true;
        } else if (polls_ > 1500) {
            std::printf("PROBE no start-up report within 30 s\n");
            std::fflush(stdout);
            QCoreApplication::exit(3);
        }
    }

    QTimer poll_;
    int polls_ = 0;
    bool seen_report_ = false;
};

}  // namespace

class OpenWithProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "open_with_probe.json")

public:
    QObject *create(const QString &, const QString &) override { return new OpenWithProbe; }
};

#include "open_with_probe.moc"
