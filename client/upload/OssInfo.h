/*
 * Defines the plain values that upload code passes around: the credentials and target of an
 * upload, and a job for the shared service with its kind. The metatype declarations at the end let
 * them be carried in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>

/// Temporary object-storage credentials and the target of one upload.
struct OssInfo
{
    QString localFile;
    QString accessKeyId;
    QString accessKeySecret;
    QString endpoint;
    QString bucket;
    QString fileName;
    QString securityToken;
    QString videoId;
    QString accelerateEndpoint;
};

enum uploadScene { uploadScene_Video = 0, uploadScene_Other = 1, uploadScene_Image = 2 };

enum OSSUploadType {
    UploadType_ScreenShot = 0,
    UploadType_WonderfulMoment = 1,
    UploadType_Answer = 2,
    UploadType_AnswerYql = 3,
    UploadType_StudyRoomFirstFrame = 4
};

/// One job of the shared upload service.
struct OSSUploadInfo
{
    // A job has to set its own type: listeners filter by it, and one left at this default is
    // ignored by a slot waiting for UploadType_StudyRoomFirstFrame.
    OSSUploadType type = UploadType_ScreenShot;
    QString filePath;
    QString url;
    QString activityId;
};

Q_DECLARE_METATYPE(OssInfo)
Q_DECLARE_METATYPE(uploadScene)
Q_DECLARE_METATYPE(OSSUploadInfo)
