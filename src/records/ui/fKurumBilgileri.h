#pragma once
// The window of the bodies that receive a monthly deduction: "Sendika
// Bilgileri" (TSendika, fSendika.h) and "BES Kurum Bilgileri"
// (TBesBilgileri, fBesBilgileri.h). One body at a time in bound fields, with
// the total of the processing month; moving, storing, deleting, searching and
// replacing by the program-wide defaults go through TKesintiKurumlari.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

#include "components/ui/ListerDialogs.h"
#include "records/KesintiKurumlari.h"
#include "records/VarsayilanKayitlar.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class TDBEdit;
class TEdbModule;

struct TKurumEtiketleri {
    QString Caption;
    QString NumberLabel;      // "Sendika Kayıt No" / "BES Kayıt No"
    QString NameLabel;        // "Sendikanın Adı" / "BES Kurumu Adı"
    QString NameColumnTitle;  // of the name in the search list
    QString SearchHint;       // "Sendika Adı ile arama (F3)"
    QString DeleteQuestion;   // asked before a body is deleted
    QString DefaultsHint;     // hint of the command that opens the default records
    QString DefaultsButton;   // its object name
    QString UpdateButton;     // object name of the replace command
};

class TKurumBilgileri : public QDialog {
    Q_OBJECT
public:
    TKurumBilgileri(TEdbModule &module, const QString &prgDataDir, int islemAyi, const TKurumTuru &tur,
                    const TVarsayilanTur &varsayilan, const TKurumEtiketleri &etiketler, QWidget *parent = nullptr);
    ~TKurumBilgileri() override;

    TKesintiKurumlari &Logic() { return m_logic; }
    QLineEdit *NumaraEdit() const { return m_numara; }
    TDBEdit *Edit(const QString &column) const;
    QLineEdit *TutarEdit() const { return m_tutar; }
    QLabel *SayiLabel() const { return m_sayi; }
    QAction *Action(const QString &name) const;
    TDataListerDialog *KayitListesi() const { return m_liste; }

    void Kaydet();
    void Sil();
    void Ara();
    void Varsayilanlar();
    void VarsayilanlariDuzenle();

protected:
    // The group of default companies to copy (0 all); false when the clerk declined.
    virtual bool grupSec(int &grup);
    void keyPressEvent(QKeyEvent *event) override;
    void hata(const QString &message);
    TEdbModule &m_module;
    QString m_prgDataDir;

private:
    void goster();
    void numaraBitti();
    void tutarBitti();
    void git(int row);

    TKesintiKurumlari m_logic;
    TVarsayilanTur m_varsayilan;
    TKurumEtiketleri m_etiket;
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_numara = nullptr;
    QLineEdit *m_tutar = nullptr;
    QLabel *m_sayi = nullptr;
    QList<TDBEdit *> m_edits;
    QPointer<TDataListerDialog> m_liste;
    TDataSubscription m_sub;
    bool m_gosteriliyor = false;
};
