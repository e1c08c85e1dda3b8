#pragma once
// butticon.lst: the button list file, and the button model that holds its records while the program runs.

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace wh {

struct ButtonRecord {
    QString Caption;
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Width = 0;
    qint16 Height = 0;
    QString Path;
    bool operator==(const ButtonRecord&) const = default;
};

// The contents of a button list file holding these entries.
QByteArray buttonListFileBytes(const std::vector<ButtonRecord>& buttons);
// The entries a button list file holds, uncorrected, up to its count: a file that ends before its count
// gives the entries present. Empty for a missing file.
std::vector<ButtonRecord> readButtonEntries(const QString& fileName);
// The count line of a button list file alone (below 0 reads as 0); no value when the file cannot be read
// or its count line is no number.
std::optional<int> readButtonFileCount(const QString& fileName);

// The buttons of the main screen, in the order of the file. Indexes are 0-based: record i is the file's
// entry i + 1.
class ButtonModel final : public QObject {
    Q_OBJECT
  public:
    explicit ButtonModel(QString fileName, QObject* parent = nullptr);

    QString fileName() const { return m_fileName; }
    const std::vector<ButtonRecord>& records() const { return m_records; }
    int count() const { return static_cast<int>(m_records.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    const ButtonRecord& at(int index) const { return m_records.at(static_cast<size_t>(index)); }

    // Reads the file and keeps every entry on a screen of the given size (twips). A missing or unreadable
    // file, or one whose count cannot be read, leaves the records as they were.
    void load(int screenWidthTwips, int screenHeightTwips);
    // Writes the records to the file, replacing it atomically. False (and a warning) when it was not
    // written; the old file is then kept.
    bool save() const;

    void append(const ButtonRecord& record);
    void replace(int index, const ButtonRecord& record);
    void remove(int index);
    void setRecords(std::vector<ButtonRecord> records);

  signals:
    void changed();

  private:
    QString m_fileName;
    std::vector<ButtonRecord> m_records;
};

} // namespace wh
