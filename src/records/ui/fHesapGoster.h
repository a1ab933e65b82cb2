#pragma once
// "Hesap Göster / Düzelt": the ledger rows of a run, one at a time, with the
// tax and premium amounts open to correction. The window binds its fields
// to THesapGosterLogic, which does the reading, storing and the totals.
#include <QDialog>
#include <QHash>
#include <QPointer>

#include "components/ui/ListerDialogs.h"
#include "records/HesapGoster.h"

class QAction;
class QCheckBox;
class QLabel;
class TDBEdit;

class THesapGoster : public QDialog {
    Q_OBJECT
public:
    THesapGoster(TEdbModule &module, const THesapAyarlari &ayar, int islemAyi, const TListeSinirlari &secim,
                 QWidget *parent = nullptr);
    ~THesapGoster() override;

    THesapGosterLogic &Logic() { return m_logic; }
    TDBEdit *Edit(const QString &column) const { return m_edits.value(column.toLower()); }
    QAction *Action(const QString &name) const;
    QCheckBox *ToplamlarKutusu() const { return m_toplamlar; }
    QLabel *SayiLabel() const { return m_sayi; }
    TDataListerDialog *KayitListesi() const { return m_liste; }

    void Kaydet();
    void Sil();
    void Guncelle();
    void KayitArama();

    // The question before a deletion; a test answers it.
    std::function<bool(QWidget *parent)> SilmeOnayi;

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void goster();
    void hata(const QString &mesaj);

    THesapGosterLogic m_logic;
    QHash<QString, TDBEdit *> m_edits;
    QHash<QString, QAction *> m_actions;
    QCheckBox *m_toplamlar = nullptr;
    QLabel *m_sayi = nullptr;
    QLabel *m_durum = nullptr;
    QPointer<TDataListerDialog> m_liste;
    TDataSubscription m_izleme;
    bool m_kapandi = false;
};
