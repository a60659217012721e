// Flash, saturation and brightness: u_fsb.x adds white, u_fsb.y scales the
// saturation, u_fsb.z scales the brightness (highlighted cards and icons).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 u_fsb;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    vec3 fsb = u_fsb;
    if (fsb == vec3(0.0)) fsb = vec3(0.25, 1.0, 1.0);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 rgb = mix(vec3(grey), c.rgb, fsb.y) * fsb.z;
    rgb = mix(rgb, vec3(1.0), fsb.x * c.a);
    gl_FragColor = vec4(rgb, c.a);
}
