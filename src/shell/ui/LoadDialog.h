#pragma once
// Confirmation before a definition window replaces its records with the
// defaults, with the choice of which defaults to add.
#include <QDialog>
#include <QStringList>

class QComboBox;

// The item rule of the choice: the lines of `itemsFile` with "Hepsi" put
// first when the file exists (an unreadable file gives "Hepsi" alone),
// else `designed`; `selected` is the second item when there are two or more.
struct TLoadItems {
    QStringList Items;
    int Selected = 0;
    static TLoadItems FromFile(const QString &itemsFile, const QStringList &designed);
};

class TLoadDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLoadDialog(QWidget *parent = nullptr);
    static QStringList DesignedItems();
    void LoadComboItems(const QString &ItemsFile);
    QComboBox *ComboEklenecek;
};
