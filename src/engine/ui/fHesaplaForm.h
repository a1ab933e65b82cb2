#pragma once
// The calculation window: a small stay-on-top window without system buttons
// that shows the person being calculated while a run is in progress and
// refuses to close until the run has ended.
#include <QDialog>

#include "engine/BordroHesapla.h"

class QLabel;

class THesapla : public QDialog {
    Q_OBJECT
public:
    explicit THesapla(QWidget *parent = nullptr);

    // Shows the window, runs the calculation of `sinirlar` on the year of
    // `module` with these settings on this processing date and closes it.
    // Errors are passed on as THesapHatasi after the window has closed.
    HesapSonucu Calistir(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                         const TListeSinirlari &sinirlar);

    bool IslemYapiliyor() const { return m_islemYapiliyor; }
    QString KisiAdi() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;  // Escape must not close a running window

private:
    void kisiGoster(int sira, int toplam, const QString &adSoyad);
    QLabel *m_islem = nullptr;
    QLabel *m_kisi = nullptr;
    bool m_islemYapiliyor = false;
};

// What the "Bordro Hesaplama" command runs after the selection: the window for
// one run; an error is shown to the clerk in a "Dikkat" box. Returns false when
// the run failed (nothing of it was stored).
bool HesaplaPencereyle(QWidget *parent, TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                       const TListeSinirlari &sinirlar, HesapSonucu *sonuc = nullptr);
