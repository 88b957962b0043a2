#include "SpanishSettingWords.h"

#include <cstring>

namespace
{
struct Translation
{
    const char* name;
    SettingKeyWords words;
};

const char* const s_boolean = "1 o 0 (también true o false, yes o no, on u off)";

const Translation s_translations[] = {
    {"ps", {"cualquier texto", "El PS, el nombre de la emisora: hasta ocho caracteres por página."}},
    {"delay",
     {"de 0 a 8 (de 1 a 9 segundos)",
      "Cuánto se muestra cada página del PS, como posición en la lista Delay: 0 para un "
      "segundo hasta 8 para nueve segundos."}},
    {"split", {s_boolean, "1 para Split PS (palabra por palabra), 0 para Scroll PS."}},
    {"rt", {"cualquier texto", "El RadioText, hasta 64 caracteres."}},
    {"staticText",
     {"cualquier texto",
      "El texto que se envía en lugar de una canción cuando el archivo de la canción en antena "
      "no tiene título (o tiene uno que una expresión feedskip mantiene fuera del aire)."}},
    {"sendCurrent",
     {s_boolean,
      "1: se envía la canción en antena, cada título nuevo en cuanto se escribe el archivo; 0: "
      "solo los textos escritos."}},
    {"sendToPs", {s_boolean, "1: la canción va al PS; 0: va al RadioText."}},
    {"comPort",
     {"un nombre de puerto, tcp://HOST:PUERTO, udp://HOST:PUERTO o una lista de ellos "
      "separada por ;",
      "El puerto del codificador tal como se escribe: COM1 a COM5 son /dev/ttyS0 a /dev/ttyS4, "
      "cualquier otro nombre es un dispositivo de /dev y una ruta completa se usa tal cual. Un "
      "codificador en la red es tcp://HOST:PUERTO o udp://HOST:PUERTO (una dirección IPv6 entre "
      "corchetes). Varios codificadores se separan con ; y cada uno recibe cada envío, todos a "
      "la vez."}},
    {"protocol",
     {"0 (PCS Electronics), 1 (PIRA) o 2 (UECP)",
      "El protocolo del codificador: 0 para las tramas de PCS-Electronics (14400 baudios), 1 "
      "para las líneas de órdenes PIRA (2400 baudios), 2 para las tramas UECP (uecpbaud, 9600 "
      "si no se indica). UECP no tiene PS dinámico: el PS enviado es la primera página del modo "
      "de PS elegido, y sus textos van siempre en el juego de caracteres RDS. La opción "
      "--protocol manda durante una ejecución."}},
    {"pi",
     {"cuatro dígitos hexadecimales, como C201",
      "El código de identificación del programa (PI), enviado con PIRA y UECP; sin la clave: no "
      "se envía."}},
    {"pty",
     {"un número de 0 a 31",
      "El tipo de programa (PTY), enviado con PIRA y UECP; sin la clave: no se envía."}},
    {"ptyn",
     {"hasta 8 caracteres",
      "El nombre del tipo de programa (PTYN), enviado con PIRA y UECP; sin la clave: no se "
      "envía."}},
    {"tp",
     {"0 o 1",
      "Programa de tráfico (TP): 1 cuando la emisora da información de tráfico; sin la clave: no "
      "se envía."}},
    {"ta",
     {"0 o 1", "Anuncio de tráfico (TA): 1 mientras hay uno en antena; sin la clave: no se envía."}},
    {"ms",
     {"0 o 1", "Música/palabra (MS): 1 para música, 0 para palabra; sin la clave: no se envía."}},
    {"di",
     {"un número de 0 a 15",
      "La información para el decodificador (DI), como sus cuatro bits (1 estéreo, 2 cabeza "
      "artificial, 4 comprimido, 8 PTY dinámico); sin la clave: no se envía."}},
    {"messageN",
     {"cualquier texto",
      "Un mensaje que se turna con el título en antena: message1, message2, etc. Mientras suena "
      "una canción, el título queda en antena rotatetitle segundos, luego cada mensaje activo "
      "según el reloj local durante su propio tiempo, y vuelta a empezar; sin mensajes activos "
      "el título se queda en antena. Las claves siguientes, con el mismo número, dicen cuándo y "
      "dónde sale."}},
    {"messageNdays",
     {"días como mon-fri o sat,sun",
      "Los días de la semana en que el mensaje está activo; sin la clave: todos los días. Un "
      "tramo de horas que pasa de medianoche pertenece al día en que empieza."}},
    {"messageNhours",
     {"tramos como 06:00-10:00, varios separados por comas",
      "Las horas en que el mensaje está activo, según el reloj local (22:00-02:00 pasa de "
      "medianoche); sin la clave: todo el día."}},
    {"messageNseconds",
     {"un número de 1 a 3600", "Cuánto tiempo queda el mensaje en antena en cada turno."}},
    {"messageNtarget",
     {"rt o ps", "Adónde va el mensaje: rt al RadioText, ps al PS."}},
    {"messageNinstead",
     {s_boolean,
      "1: mientras el mensaje está activo el título queda fuera del aire y solo se turnan los "
      "mensajes activos (por ejemplo, la automatización nocturna)."}},
    {"lang",
     {"un número de idioma del toolkit",
      "El idioma elegido en el menú Idioma, con el número del toolkit; sin la clave: el idioma "
      "del sistema si hay un paquete instalado para él, si no inglés."}},
    {"charset",
     {"latin1 o rds",
      "El juego de caracteres de los textos enviados, elegido en Archivo, Juego de caracteres: "
      "rds envía cada carácter con su código en la tabla de caracteres RDS que usan los "
      "receptores (los acentos se ven bien), una letra que falta en la tabla como su letra base "
      "y cualquier otra cosa como ?; latin1 envía ISO-8859-1, para un codificador que lo "
      "convierte él mismo. Un archivo sin la clave sigue con latin1, como enviaban las "
      "versiones anteriores; una instalación nueva empieza con rds y el archivo de "
      "configuración que crea lo guarda. La opción --charset manda durante una ejecución."}},
    {"nowplaying",
     {"la ruta de un archivo, una dirección http:// o https:// con un selector #json: o #xml: "
      "opcional, listen:udp:HOST:PUERTO o listen:tcp:HOST:PUERTO",
      "De dónde llegan las líneas de la canción en antena, en lugar del CurrentSong.txt de "
      "Aircue; con una fuente indicada, Aircue no hace falta. La ruta de un archivo: su primera "
      "línea. Una dirección http:// o https://: una página de estado que se pide cada "
      "nowplayingpoll segundos, su primera línea, o con #json:PUNTERO el texto que nombra un "
      "puntero JSON (#json:/icestats/source/title), con #xml:XPATH el texto de una expresión "
      "XPath (#xml:string(/XML/TRACK/@TITLE)); #json:artist=PUNTERO,title=PUNTERO (o lo mismo "
      "con xml:) toma ambos y los une con titlesplit. listen:udp:HOST:PUERTO toma cada "
      "datagrama, listen:tcp:HOST:PUERTO cada línea de cualquier cliente conectado, de los "
      "remitentes que nombra nowplayingallow (una dirección IPv6 entre corchetes). La opción "
      "--now-playing manda durante una ejecución."}},
    {"nowplayingpoll",
     {"un número de segundos de 1 a 86400",
      "Cada cuánto se pide su página a una fuente de canción en antena http:// o https://."}},
    {"nowplayingallow",
     {"direcciones o redes IPv4 o IPv6 (DIRECCIÓN/BITS), separadas por comas",
      "Quién puede enviar líneas a una fuente listen:udp o listen:tcp: una línea de cualquier "
      "otra dirección se descarta, y se dice una vez por dirección en el registro. "
      "0.0.0.0/0,::/0 las acepta de cualquiera."}},
    {"nowplayingca",
     {"la ruta de un archivo legible",
      "Un archivo de certificados de CA (PEM) en los que se confía para una fuente https:// "
      "además de los del sistema, para un servidor de emisión con un certificado propio."}},
    {"unattended",
     {s_boolean,
      "1: un envío fallido de la canción en antena no abre ningún cuadro; la barra de estado "
      "dice cuándo y por qué, se escribe una línea en el registro del sistema y el título se "
      "reintenta al cabo de 1 s, luego 2, 4 y así hasta cada 30 s, hasta que sale; un título "
      "nuevo sale enseguida. Los envíos hechos a mano conservan sus cuadros. El servicio "
      "funciona siempre así."}},
    {"titlesplit",
     {"cualquier texto, entre comillas dobles para conservar sus espacios",
      "Dónde se divide una línea en artista y título: en su primera aparición, sin los "
      "espacios de ambas partes. Una línea sin él es un título sin artista; vacío: no se "
      "divide."}},
    {"titleorder",
     {"artist-title o title-artist", "Qué parte de la línea va antes del separador."}},
    {"feedformat",
     {"cualquier texto",
      "El texto con que una canción sale al aire: %s la línea entera tal cual, %a el artista, "
      "%t el título, %% un signo de porcentaje; cualquier otro % queda como está."}},
    {"feedformatnoartist",
     {"cualquier texto",
      "Se usa en lugar de feedformat cuando este muestra %a y la línea no nombra artista. Un "
      "formato que no deja nada envía el texto estático."}},
    {"feedskip",
     {"una expresión regular extendida POSIX",
      "Una línea en la que esta expresión encaja en cualquier parte queda fuera del aire: sale "
      "el texto estático. Se añaden más como feedskip1, feedskip2, etc.; una barra invertida se "
      "escribe dos veces."}},
    {"rtplus",
     {s_boolean,
      "1: con PIRA, a una canción enviada al RadioText le siguen sus etiquetas de RadioText "
      "Plus (artista y título); cualquier otro RadioText las apaga. Sin efecto con "
      "PCS-Electronics. La opción --rtplus lo activa durante una ejecución."}},
    {"rotatetitle",
     {"un número de 1 a 3600",
      "Cuánto tiempo queda el título en antena entre mensajes, en segundos."}},
    {"asrunlog",
     {"la ruta de un archivo",
      "El registro de emisión: cada texto que un codificador recibió se añade a este archivo "
      "como una línea separada por tabuladores (hora local con su desfase, el codificador, PS, "
      "RT y elementos RT+) bajo una línea de cabecera. Se sigue al archivo rotado o truncado; "
      "un registro que no se puede escribir se anota una vez y nunca detiene los envíos. Sin la "
      "clave: no hay registro."}},
    {"helpviewer",
     {"builtin o browser",
      "Dónde muestra F1 la ayuda: builtin siempre en la ventana de ayuda del programa, browser "
      "siempre en el navegador; sin la clave: el navegador mientras funciona un lector de "
      "pantalla, si no la ventana de ayuda."}},
    {"uecpsite",
     {"un número de 0 a 1023",
      "La dirección de sitio UECP a la que van las tramas; 0 se dirige a todos los sitios."}},
    {"uecpencoder",
     {"un número de 0 a 63",
      "La dirección de codificador UECP a la que van las tramas; 0 se dirige a todos los "
      "codificadores del sitio."}},
    {"uecpsequence",
     {"0 o 1",
      "1: las tramas UECP se numeran de 1 a 255 por turno; 0: no llevan número."}},
    {"uecpdataset", {"un número de 0 a 255", "El conjunto de datos al que van los mensajes UECP."}},
    {"uecppsn",
     {"un número de 0 a 255",
      "El número de servicio de programa al que van los mensajes UECP."}},
    {"uecpack",
     {"0 o 1",
      "1: cada trama UECP debe confirmarse en 500 ms, o el envío falla. Con 0 la falta de "
      "respuesta no es un fallo; una confirmación negativa hace fallar el envío en todo caso, "
      "con el motivo del codificador."}},
    {"uecpbaud",
     {"una velocidad de línea serie, como 9600",
      "La velocidad de una línea serie hacia un codificador UECP."}},
};
}

std::optional<SettingKeyWords> SpanishWords(const SettingKey& key)
{
    for (const Translation& translation : s_translations)
        if (std::strcmp(translation.name, key.name) == 0)
            return translation.words;
    return std::nullopt;
}
