#pragma once
// The default-records window in its three forms ("Varsayılan Sendika
// Kayıtları", "Varsayılan BES Kurumu Kayıtları", "Varsayılan Nakit Kodları"):
// the root database's table in an editable grid, filled from its file by the
// import command and written to it by a double click on the toolbar.
#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

#include "records/VarsayilanKayitlar.h"
#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"

class QAction;
class QTableView;
class QToolBar;

// Rows of an editable dataset for a grid. A typed value is checked against
// its column before it reaches the row; moving to another row stores the
// row being edited, as a data grid does.
class TDatasetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDatasetGridModel(TEdbDataSource &source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Stores the row being edited or added; false (after OnError) when refused.
    bool Post();
    // Makes `row` current, storing the edited row first; false when that was refused.
    bool GoTo(int row);
    void Append();
    void Reload();
    std::function<void(const QString &)> OnError;

private:
    bool inserting() const;
    TEdbDataSource &m_source;
    TDataSubscription m_sub;
};

class TDefKayitlar : public QDialog {
    Q_OBJECT
public:
    // Opens the table on the root database; closing the window closes that connection.
    TDefKayitlar(TEdbDatabase &root, const QString &prgDataDir, const TVarsayilanTur &tur, QWidget *parent = nullptr);
    ~TDefKayitlar() override;

    TVarsayilanKayitlar &Logic() { return m_logic; }
    TEdbDataset &Dataset() { return m_dataset; }
    QTableView *Grid() const { return m_grid; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QAction *CikisAction() const { return m_cikis; }
    QAction *KaydetAction() const { return m_kaydet; }
    QAction *AktarAction() const { return m_aktar; }
    TDatasetGridModel *Model() const { return m_model; }

    void Kaydet();
    void Aktar();     // fills the table from the file after the question
    void DosyaYaz();  // writes the file from the table

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void hata(const QString &message);
    TEdbDatabase &m_root;
    TVarsayilanKayitlar m_logic;
    TEdbDataset m_dataset;
    TEdbDataSource m_source;
    TDatasetGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_cikis = nullptr;
    QAction *m_kaydet = nullptr;
    QAction *m_aktar = nullptr;
};
