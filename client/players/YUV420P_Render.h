#pragma once
// Draws planar YUV with one luminance texture per plane and a shader that turns YUV into RGB.
// Needs the caller's OpenGL context current. Planes are tightly packed rows; chroma planes are
// half the width (rounded up) and half the height for 4:2:0 (format 1), the full height for
// 4:2:2 (format 16).
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

class YUV420P_Render : protected QOpenGLFunctions
{
public:
    YUV420P_Render() = default;
    virtual ~YUV420P_Render() = default;

    void initialize();
    void render(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int format);

    static int chromaWidth(int width) { return (width + 1) / 2; }
    static int chromaHeight(int height, int format) { return format == 16 ? height : (height + 1) / 2; }

private:
    QOpenGLShaderProgram m_program;
    int m_textureUniformY = -1;
    int m_textureUniformU = -1;
    int m_textureUniformV = -1;
    unsigned int m_textures[3] = {0, 0, 0};
};
