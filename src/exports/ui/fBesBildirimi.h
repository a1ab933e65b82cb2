#pragma once
// The window "BES Üye Bildirimi": the pension company, its numbers, and
// the notification workbook of the chosen company.
#include <QDialog>
#include <functional>
#include <memory>

#include "exports/BesBildirimi.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TBesBildirimi : public QDialog {
    Q_OBJECT
public:
    TBesBildirimi(TEdbModule &module, const QString &prgDataDir, const QDate &islemTarihi, QWidget *parent = nullptr);
    ~TBesBildirimi() override;

    TBesBildirimiIslem &Islem() { return *m_islem; }

    // Replaceable for tests: the save dialog (the chosen path, empty when
    // cancelled) and the messages.
    std::function<QString(QWidget *parent, const QString &oneri)> DosyaSec;
    std::function<void(QWidget *parent, const QString &mesaj)> Uyar;

    QComboBox *ComboFirmalar = nullptr;
    QLineEdit *EditBesKayitNo = nullptr;
    QPushButton *BtnOlustur = nullptr;
    QPushButton *BtnVazgec = nullptr;

    void Olustur();
    void VakifBesOlustur() { Yaz(0); }
    void ZiraatBesOlustur() { Yaz(1); }

private:
    void Yaz(int firma);

    std::unique_ptr<TBesBildirimiIslem> m_islem;
};
