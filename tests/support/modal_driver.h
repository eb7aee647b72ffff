// Acts on Qt's own modal dialogs (file dialogs, message boxes) as a person would, while the
// program's modal loop or Qt's runs them: each expected dialog in turn, as it comes up. A
// dialog that was not expected, or one still expected at the end, fails the test.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // A dialog acted on once is left alone unless the step says it is the same one again
    // (a file dialog that stayed open after a message box).
    enum Dialog { NewDialog, SameDialogAgain };
    // The next file dialog: its name typed into the name field, then Enter.
    void TypeFileName(const std::string& name, Dialog which = NewDialog);
    // The next file dialog, inspected by the check, then Enter on the name it proposes.
    void AcceptFileDialog(std::function<void(QFileDialog*)> check, Dialog which = NewDialog);
    // The next file dialog, inspected by the check, then cancelled.
    void CancelFileDialog(std::function<void(QFileDialog*)> check = {}, Dialog which = NewDialog);
    // The next message box: its text kept in Texts, then the button pressed.
    void Answer(QMessageBox::StandardButton button);

    // The texts of the message boxes answered, in order.
    std::vector<std::string> Texts;

private:
    struct Step {
        bool fileDialog;
        Dialog which;
        std::function<void(QWidget*)> act;
    };
    void Poll();
    bool ActedOn(QWidget* widget) const;

    QTimer timer_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> actedOn_;
};
