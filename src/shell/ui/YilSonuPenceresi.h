#pragma once
// "Yıl Sonu İşlemleri": the date check, the question, a progress window
// naming the table being carried, and the closing message, around YilSonu.h.
#include <QDate>
#include <QDialog>

class QLabel;
class QProgressBar;
class TEdbModule;

class TYilSonuIlerlemePenceresi : public QDialog {
    Q_OBJECT
public:
    explicit TYilSonuIlerlemePenceresi(QWidget *parent = nullptr);
    void Goster(const QString &tablo, int sira, int toplam);
    QLabel *LblTablo;
    QProgressBar *Ilerleme;

protected:
    void closeEvent(QCloseEvent *event) override;  // not while the year end runs
    void keyPressEvent(QKeyEvent *event) override;
};

// The main window's command for the year open in module.DBYearDir. Returns
// true when the new year was built.
bool YilSonuIslemleri(QWidget *parent, TEdbModule &module, const QDate &islemTarihi, const QString &dataName);
