#pragma once
// "Çalışma Günlüğü": the run log of the open year, newest first, with the
// undo of the last permanent run. Bound to storage/CalismaGunlugu.h.
#include <QDialog>
#include <functional>

#include "storage/CalismaGunlugu.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TCalismaGunluguPenceresi : public QDialog {
    Q_OBJECT
public:
    explicit TCalismaGunluguPenceresi(TEdbModule &module, QWidget *parent = nullptr);

    QTableWidget *Tablo;
    QLabel *LblGeriAl;  // the run the button undoes, or why there is none
    QPushButton *BtnGeriAl;
    QPushButton *BtnKapat;

    // Reads the log again.
    void Yenile();
    // Asks, undoes and tells; the window's button and the menu command call it.
    void GeriAl();

    // The question and the messages; tests answer them.
    std::function<bool(QWidget *, const QString &)> Onayla;
    std::function<void(QWidget *, const QString &baslik, const QString &metin)> Bildir;

private:
    TEdbModule &m_module;
};

// The menu commands.
void CalismaGunluguGoster(QWidget *parent, TEdbModule &module);
void SonHesaplamayiGeriAl(QWidget *parent, TEdbModule &module);
