#pragma once
// "Kayıt Sırası Değiştirme": the ordering window and the progress window of
// the renumbering, bound to KayitSirasi.h.
#include <QDialog>
#include <QTreeWidget>

#include "shell/KayitSirasi.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The list; a row dropped onto another row is reported, not moved by the view.
class TIsimListesi : public QTreeWidget {
    Q_OBJECT
public:
    explicit TIsimListesi(QWidget *parent = nullptr);
signals:
    void SatirBirakildi(int satir, int hedef);

protected:
    void dropEvent(QDropEvent *event) override;
};

class TKayitListesi : public QDialog {
    Q_OBJECT
public:
    explicit TKayitListesi(QWidget *parent = nullptr);
    void Doldur(const QList<KayitSirasi::TSatir> &satirlar);
    const KayitSirasi::TSiraListesi &Liste() const { return m_liste; }

    TIsimListesi *ListIsimler;
    QLineEdit *Atla;
    QPushButton *BtnYukari;
    QPushButton *BtnAsagi;
    QPushButton *BtnTamam;
    QPushButton *BtnVazgec;

    int SeciliSatir() const;
    void SatirSec(int satir);

private:
    void goster(int secili);
    void atlaDuzelt();
    KayitSirasi::TSiraListesi m_liste;
};

class TKayitDegistirme : public QDialog {
    Q_OBJECT
public:
    TKayitDegistirme(TEdbModule &module, QWidget *parent = nullptr);
    // The order to renumber in; the renumbering runs when the window is first shown.
    QList<KayitSirasi::TSatir> Liste;

    QLabel *LblDosya;
    QLabel *LblKisi;
    QProgressBar *Ilerleme;
    QPushButton *BtnKapat;
    bool Calisiyor() const { return m_calisiyor; }
    bool Basarili() const { return m_basarili; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void calistir();
    TEdbModule &m_module;
    bool m_basladi = false;
    bool m_calisiyor = false;
    bool m_basarili = false;
};

// The command: both windows, then the renumbering.
void KayitSirasiDegistir(QWidget *parent, TEdbModule &module);
