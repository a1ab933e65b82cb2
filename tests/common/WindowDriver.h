#pragma once
// Driving windows as a clerk does: answering modal dialogs, typing text
// with Turkish letters, saving pictures of windows on request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Watches for the next modal window that `handler` accepts (it returns true
// when it dealt with it). A watch that never finds one rejects the modal
// window after a while, so that a test fails instead of hanging.
inline void OnModal(std::function<bool(QWidget *)> handler, int maxTicks = 1000) {
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, handler, ticks, maxTicks] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && handler(w)) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (++*ticks > maxTicks) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected window did not appear";
            if (w) QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        }
    });
    timer->start();
}

// Types text one character at a time (Turkish letters included).
inline void TypeText(QWidget *w, const QString &text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Saves a picture of the window when VELKORA_SCREENSHOTS names a folder.
inline void Snapshot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (dir.isEmpty()) return;
    w->grab().save(dir + '/' + name + QStringLiteral(".png"));
}

// Answers the next message box whose text contains `text` with `button`,
// keeping its text in `seen`; every message of the program is titled "Dikkat".
inline void AnswerMessage(const QString &text, QMessageBox::StandardButton button = QMessageBox::Ok,
                          QString *seen = nullptr) {
    OnModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().contains(text)) return false;
        if (seen) *seen = box->text();
        EXPECT_EQ(box->windowTitle(), "Dikkat");
        box->button(button)->click();
        return true;
    });
}

// Replaces a field's text as a clerk does and leaves it with Enter.
inline void TypeOver(QWidget *edit, const QString &text) {
    auto *e = qobject_cast<QLineEdit *>(edit);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    TypeText(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// A key of the window's commands; a closed message box may have left the window inactive.
inline void PressKey(QWidget *w, Qt::Key key) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, key);
}
