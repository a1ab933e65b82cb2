#pragma once
// Driving windows as a clerk does: answering modal dialogs, typing text
// with Turkish letters, saving pictures of windows on request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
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
