// The log window LForm: a resizable tool window with no title-bar buttons,
// hidden at start, whose read-only memo LogEdit collects every logged line.
#pragma once

#include <QFont>
#include <QWidget>

class QPlainTextEdit;

class TLForm : public QWidget {
    Q_OBJECT

public:
    explicit TLForm(QWidget *parent = nullptr);
    ~TLForm() override;

    // Appends text as new last lines, broken as LogLines breaks it.
    void AddLine(const QString &text);
    QString LogText() const;

    QPlainTextEdit *LogEdit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LogEditKeyDown(int key);
    void KeepFollowingTheEnd();

    // Whether the view stays on the last line: true until the user scrolls
    // back, and again once the view is at the end.
    bool follow_end_ = true;
};

// The single log window of the run, or null.
extern TLForm *LForm;

// The windows' "MS Sans Serif" at the given pixel height, or, where the
// desktop lacks it, the desktop's default sans-serif (or fixed-pitch) font
// at that height.
QFont DesignFont(int pixel_size, bool fixed_pitch = false);
