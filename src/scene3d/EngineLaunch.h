#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {
class ChildProgram;
}

// The 3D engine as the editor test and an installed 3D saver run it: started in its folder,
// waited for until its "Started" window shows (for a bounded time, the window kept alive
// meanwhile), then watched until that window has gone.
class EngineLaunch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultWaitMs = 20000;
    static constexpr char kReadyTitle[] = "Started";

    explicit EngineLaunch(QObject* parent = nullptr);
    ~EngineLaunch() override;

    void setWaitBound(int milliseconds) { waitMs_ = milliseconds; }
    // The engine draws inside another program's window (given with --window-id): its
    // "Started" window is then that window's child.
    void setHostWindow(quintptr window) { hostWindow_ = window; }

    // Starts `engine` with `arguments` in `folder` and waits for its window. Empty when it
    // shows; otherwise a warning naming what went wrong (the engine is then ended).
    QString startAndWait(const QString& engine, const QStringList& arguments, const QString& folder);

    // The engine's window is still shown (checked by title, as the engine's only sign of life).
    bool engineShown() const;
    platform::ChildProgram& program() { return *program_; }
    void end();

private:
    platform::ChildProgram* program_;
    int waitMs_ = kDefaultWaitMs;
    quintptr hostWindow_ = 0;
};
