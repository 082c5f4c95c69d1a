/*
 * Uploads the three planes of a frame into textures and draws them as one rectangle over the whole
 * viewport. initialize() must run first in the current context; it leaves the shader program bound
 * and the vertex arrays enabled, and render() counts on that state instead of setting it again.
 */
#include "YUV420P_Render.h"

#include <QDebug>

namespace {

// Put before both shaders. OpenGL ES needs a default float precision in fragment shaders;
// elsewhere the precision words are defined away.
const char* const kPreamble = "#ifdef GL_ES\n"
                              "precision mediump int;\n"
                              "precision mediump float;\n"
                              "#else\n"
                              "#define highp\n"
                              "#define mediump\n"
                              "#define lowp\n"
                              "#endif\n";

// Chroma samples are centred on 0.5, hence the subtraction. mat3 is filled column by column, so R
// = Y + 1.13983 V, G = Y - 0.39465 U - 0.58060 V and B = Y + 2.03211 U. With 0.5 in all three
// textures the result is mid grey.
const char* const kFragment = "varying vec2 texture_Out;\n"
                              "uniform sampler2D tex_y;\n"
                              "uniform sampler2D tex_u;\n"
                              "uniform sampler2D tex_v;\n"
                              "void main(void)\n"
                              "{\n"
                              "    vec3 yuv;\n"
                              "    vec3 rgb;\n"
                              "    yuv.x = texture2D(tex_y, texture_Out).r;\n"
                              "    yuv.y = texture2D(tex_u, texture_Out).r - 0.5;\n"
                              "    yuv.z = texture2D(tex_v, texture_Out).r - 0.5;\n"
                              "    rgb = mat3(1.0, 1.0, 1.0,\n"
                              "               0.0, -0.39465, 2.03211,\n"
                              "               1.13983, -0.58060, 0.0) * yuv;\n"
                              "    gl_FragColor = vec4(rgb, 1.0);\n"
                              "}\n";

const char* const kVertex = "attribute vec4 vertexPosition;\n"
                            "attribute vec2 textureCoordinate;\n"
                            "varying vec2 texture_Out;\n"
                            "void main(void)\n"
                            "{\n"
                            "    gl_Position = vertexPosition;\n"
                            "    texture_Out = textureCoordinate;\n"
                            "}\n";

// Corners in triangle strip order: bottom left, bottom right, top left, top right. The texture
// coordinates must keep the same order.
const GLfloat kVertices[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
// The first row of a plane at the top.
const GLfloat kTextureCoordinates[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};

} // namespace

void YUV420P_Render::initialize()
{
    qDebug() << "initializeGL";
    // Resolves the OpenGL functions for the current context; the gl calls below depend on it.
    initializeOpenGLFunctions();
    const QString preamble = QString::fromLatin1(kPreamble);
    const bool fragment =
        m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, preamble + QString::fromLatin1(kFragment));
    qDebug() << "fragment shader:" << fragment;
    const bool vertex = m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, preamble + QString::fromLatin1(kVertex));
    qDebug() << "vertex shader:" << vertex;
    // Attribute locations take effect at the next link, so they are bound before link().
    m_program.bindAttributeLocation("vertexPosition", 0);
    m_program.bindAttributeLocation("textureCoordinate", 1);
    qDebug() << "m_program.link() = " << m_program.link();
    qDebug() << "m_program.bind() = " << m_program.bind();

    // With no buffer bound to GL_ARRAY_BUFFER, the last argument is a memory address read at draw
    // time, so the arrays must outlive this call.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTextureCoordinates);
    glEnableVertexAttribArray(1);

    m_textureUniformY = m_program.uniformLocation("tex_y");
    m_textureUniformU = m_program.uniformLocation("tex_u");
    m_textureUniformV = m_program.uniformLocation("tex_v");
    // Sampler uniforms hold texture unit numbers and are set on the bound program, so this comes
    // after bind().
    m_program.setUniformValue(m_textureUniformY, 0);
    m_program.setUniformValue(m_textureUniformU, 1);
    m_program.setUniformValue(m_textureUniformV, 2);

    glGenTextures(3, m_textures);
    for (unsigned int texture : m_textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The default minifying filter expects mipmaps, which are not made here; without this line
        // the textures would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// The clear comes before the check, so a missing plane or an empty size leaves a black view
// instead of the last frame.
void YUV420P_Render::render(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int format)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Rows are tightly packed. With the default alignment of 4, a 683-byte row would be read as
    // 684 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!y || !u || !v || width <= 0 || height <= 0)
        return;
    unsigned char* planes[3] = {y, u, v};
    // Example: 1279x719 gives chroma planes of 640x360 in format 1 and 640x719 in format 16.
    const int widths[3] = {width, chromaWidth(width), chromaWidth(width)};
    const int heights[3] = {height, chromaHeight(height, format), chromaHeight(height, format)};
    const int uniforms[3] = {m_textureUniformY, m_textureUniformU, m_textureUniformV};
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        // The texture storage is specified anew for each frame, so a change of frame size needs no
        // other handling.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, widths[i], heights[i], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[i]);
        m_program.setUniformValue(uniforms[i], i);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
