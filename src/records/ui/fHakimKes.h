#pragma once
// "İcra / Nafaka Kesintileri": one person at a time with that person's
// enforcement and alimony orders, one order at a time, and the month by
// month distribution of what the calculations withheld. The logic is
// TIcraKesintileri; this window binds its fields to it.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

#include "components/ui/ListerDialogs.h"
#include "records/IcraKesintileri.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class TDBCombos;
class TDBEdit;

class THakimKes : public QDialog {
    Q_OBJECT
public:
    // `unvanlar` the parameter title list; `kurumAdi` ends the caption.
    THakimKes(TEdbDatabase &yearDb, const THesapAyarlari &ayar, const QString &kurumAdi, const QStringList &unvanlar,
              QWidget *parent = nullptr);
    ~THakimKes() override;

    TIcraKesintileri &Logic() { return m_logic; }
    QLineEdit *KayitNoEdit() const { return m_kayitNo; }
    QLineEdit *SiraNoEdit() const { return m_siraNo; }
    // The bound control of a column of Person or IcraKes, by column name.
    QWidget *Alan(const QString &column) const;
    QLabel *SayiLabel() const { return m_sayi; }
    QAction *Action(const QString &name) const;
    TDataListerDialog *KayitListesi() const { return m_liste; }

    void Kaydet();
    void Sil();
    void Ara();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void goster();
    void git(int hangi);  // 0 first, 1 previous, 2 next, 3 last
    bool kisiAlaninda() const;
    void hata(const QString &message);

    TIcraKesintileri m_logic;
    QToolBar *m_toolBar = nullptr;
    QLineEdit *m_kayitNo = nullptr;
    QLineEdit *m_siraNo = nullptr;
    QLabel *m_sayi = nullptr;
    QList<QWidget *> m_kisiAlanlari;  // focus here moves among persons
    QHash<QString, QWidget *> m_alanlar;
    QPointer<TDataListerDialog> m_liste;
    TDataSubscription m_kisiIzi;
    TDataSubscription m_kesintiIzi;
};
