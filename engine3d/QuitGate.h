#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// How the engine ends on a person's input. Plainly, it ends at once. Asking first, it writes
// the line "quit?" on standard output and waits for an answer line on standard input:
// "quit" ends it, any other line lets the show go on (a refused password, say). Input that
// comes while it waits is not asked about again.
class QuitGate : public QObject {
    Q_OBJECT
public:
    static constexpr char kRequest[] = "quit?";
    static constexpr char kConsent[] = "quit";

    explicit QuitGate(bool askFirst, QObject* parent = nullptr);

    void request();
    bool waiting() const { return waiting_; }

signals:
    void asking();  // the question is out: the one who asks may need the screen
    void refused(); // the show goes on
    void quit();    // end now

private:
    void readAnswer();

    bool askFirst_;
    bool waiting_ = false;
    QByteArray pending_;
    QSocketNotifier* input_ = nullptr;
};
