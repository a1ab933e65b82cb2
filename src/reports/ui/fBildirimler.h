#pragma once
// "Personel Bildirimi": the notification figures with storing, the current
// line from the calculation totals and the notification report; and
// "Ödemeler/Kesintiler Listesi": the chooser of one ledger column. The
// preview is handed in by the creator.
#include <QDialog>
#include <QMap>
#include <functional>

#include "reports/Bildirimler.h"
#include "reports/Listeler.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

using TRaporOnizleyici =
    std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &baslik)>;

// Runs one report operation and shows its preview; a refused template or a
// failure is told in a message box and nothing is shown.
bool RaporHazirlaGoster(QWidget *parent, TListeler &listeler, bool (TListeler::*islem)(),
                        const TRaporOnizleyici &onizle);

class TBildirim : public QDialog {
    Q_OBJECT
public:
    TBildirim(TEdbModule &module, TListelerAyarlari ayarlar, TRaporOnizleyici onizle, QWidget *parent = nullptr);

    QLineEdit *Edit(const QString &alan) const { return m_editler.value(alan); }
    TBildirimVerisi &Veri() { return m_veri; }
    QAction *Cikis = nullptr;
    QAction *Kaydet = nullptr;
    QAction *Guncelle = nullptr;
    QAction *FormuGoster = nullptr;

    bool KaydetTikla();
    bool GuncelleTikla();
    bool FormuGosterTikla();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void EdittenAl(const QString &alan);
    void Yaz();
    void Uyar(const QString &mesaj);

    TEdbModule &m_module;
    TListelerAyarlari m_ayarlar;
    TRaporOnizleyici m_onizle;
    TBildirimVerisi m_veri;
    QMap<QString, QLineEdit *> m_editler;
};

class TKesListesi : public QDialog {
    Q_OBJECT
public:
    explicit TKesListesi(const QStringList &ozelKesAdlari, QWidget *parent = nullptr);

    QString FieldAdi;
    QString ListeAdi;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *BtnTamam = nullptr;
    QPushButton *BtnVazgec = nullptr;

    void accept() override;

private:
    void Al();
};
