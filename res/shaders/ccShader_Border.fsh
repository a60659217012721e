// Draws an outline of colour u_borderColor around the opaque part of the
// texture, u_borderWidth texels wide (selected cards).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec2 u_texelSize;
uniform vec4 u_borderColor;
uniform float u_borderWidth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    vec2 step = u_texelSize * max(u_borderWidth, 1.0);
    float around = 0.0;
    around = max(around, texture2D(CC_Texture0, v_texCoord + vec2(step.x, 0.0)).a);
    around = max(around, texture2D(CC_Texture0, v_texCoord - vec2(step.x, 0.0)).a);
    around = max(around, texture2D(CC_Texture0, v_texCoord + vec2(0.0, step.y)).a);
    around = max(around, texture2D(CC_Texture0, v_texCoord - vec2(0.0, step.y)).a);
    vec4 border = u_borderColor;
    if (border.a == 0.0) border = vec4(1.0, 0.85, 0.2, 1.0);
    float edge = around * (1.0 - c.a);
    gl_FragColor = mix(c, border, edge);
}
