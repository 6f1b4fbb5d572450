// Bricks in the scene's light: the palette colour as the material's ambient and
// diffuse colour, lit by light 0 as fixed-function lighting does (the model's
// ambient, the light's ambient, diffuse and specular, its attenuation and spot cone;
// the viewer at infinity, specular added after clamping).
// Written by tools/make-theme-content.py from the brick palette.
#version 120
const vec3 kColours[15] = vec3[15](
    vec3(0.2353, 0.4314, 0.9020),
    vec3(0.6667, 0.2353, 0.1176),
    vec3(0.9608, 0.5490, 0.1373),
    vec3(1.0000, 0.7843, 0.3529),
    vec3(0.5882, 0.6078, 0.6471),
    vec3(0.2745, 0.2824, 0.3216),
    vec3(0.1961, 0.7451, 0.2745),
    vec3(0.8039, 0.1176, 0.1176),
    vec3(0.1373, 0.1373, 0.1569),
    vec3(0.9216, 0.8235, 0.1569),
    vec3(0.6275, 0.4706, 0.1176),
    vec3(0.9608, 0.9608, 0.9608),
    vec3(0.4706, 0.1569, 0.5098),
    vec3(0.7843, 0.2353, 0.7843),
    vec3(0.4706, 0.8627, 1.0000));
void main()
{
    // The palette column and row the texture coordinate names.
    int column = clamp(int(gl_MultiTexCoord0.s * 16.0), 0, 14);
    int row = clamp(int(gl_MultiTexCoord0.t * 4.0), 0, 2);
    vec3 colour = kColours[column];
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 position = gl_LightSource[0].position;
    vec3 toLight = normalize(position.xyz);
    float reach = 1.0;
    if (position.w != 0.0) {
        vec3 d = position.xyz - eye.xyz;
        float distance = length(d);
        toLight = distance > 0.0 ? d / distance : vec3(0.0, 0.0, 1.0);
        float fall = gl_LightSource[0].constantAttenuation + gl_LightSource[0].linearAttenuation * distance
            + gl_LightSource[0].quadraticAttenuation * distance * distance;
        reach = fall > 0.0 ? 1.0 / fall : 1.0;
        if (gl_LightSource[0].spotCutoff <= 90.0) {
            float c = dot(-toLight, normalize(gl_LightSource[0].spotDirection));
            reach *= c >= gl_LightSource[0].spotCosCutoff ? pow(max(c, 0.0), gl_LightSource[0].spotExponent) : 0.0;
        }
    }
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 lit = colour * (gl_LightModel.ambient.rgb
        + reach * (gl_LightSource[0].ambient.rgb + diffuse * gl_LightSource[0].diffuse.rgb));
    float shine = diffuse > 0.0
        ? pow(max(dot(normal, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0), gl_FrontMaterial.shininess) : 0.0;
    vec3 specular = reach * shine * gl_LightSource[0].specular.rgb * gl_FrontMaterial.specular.rgb;
    gl_FrontColor = vec4(min(lit, 1.0) + specular, 1.0);
    gl_Position = ftransform();
}
