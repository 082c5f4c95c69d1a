#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QWidget;

struct _pdfInfo
{
    QString url;
    QString type;
    QString name;
};

/// Downloads one document to a file the user picks; remembers the folder for next time.
/// The bytes go to "<save path>.part", renamed to the save path when the download succeeded;
/// a failure removes the partial file and tells the user. The object's thread is quit when
/// the download ends. Threads: constructor and getDownloadPath on the GUI thread; after the
/// move, startDownload and the reply handlers on the download's own thread.
class CHttpDownload : public QObject
{
    Q_OBJECT
public:
    explicit CHttpDownload(_pdfInfo info);
    ~CHttpDownload() override;

    void getDownloadPath();
    void startDownload();

    QString downloadFolder() const { return m_downloadFolder; }
    QString savePath() const { return m_savePath; }

    /// The save dialog: (parent, title, start path, filter) -> chosen path or empty.
    using SavePathChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void setSavePathChooser(SavePathChooser chooser);

signals:
    /// Emitted on the download's thread when it ends (ok: the file is complete at savePath).
    void sigDownloadEnded(bool ok);

private slots:
    void doProcessReadyRead();
    void doProcessFinished();
    void doProcessDownloadProgress(qint64 received, qint64 total);
    void doProcessError(QNetworkReply::NetworkError code);

private:
    void end(bool ok, bool tellUser = true);

    QString m_downloadFolder;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QFile* m_file = nullptr;
    QString m_url;
    QString m_type;
    QString m_name;
    QString m_savePath;
    qint64 m_written = 0;
    bool m_failed = false;
    bool m_ended = false;
};
