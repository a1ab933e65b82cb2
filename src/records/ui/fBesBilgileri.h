#pragma once
// "BES Kurum Bilgileri": the institution's private pension companies with the
// month's contribution total. The defaults are copied by group.
#include "records/ui/fKurumBilgileri.h"

class QComboBox;
class QDialog;

class TBesBilgileri : public TKurumBilgileri {
    Q_OBJECT
public:
    TBesBilgileri(TEdbModule &module, const QString &prgDataDir, int islemAyi, QWidget *parent = nullptr);

    // The question with the group choice "Eklenecek Kayıtlar", made with
    // the window and keeping its choice until the window closes.
    QDialog *GrupDialog() const { return m_grupDialog; }
    QComboBox *GrupCombo() const { return m_grupCombo; }

protected:
    bool grupSec(int &grup) override;

private:
    QDialog *m_grupDialog = nullptr;
    QComboBox *m_grupCombo = nullptr;
};
