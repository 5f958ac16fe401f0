cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
# Checks that the licences beside the program name every library that the
# program and the libraries shipped with it link: the libraries each file
# needs are read from its dynamic section, and each one outside the
# program folder and the compiler's own run-time must be known here and
# named in licenses.txt.
#   cmake -DPROGRAM_DIR=<folder> -DLICENCES=<licenses.txt> -DREADELF=<readelf> -P CheckLicences.cmake

# The linked library's name (its soname up to ".so") and the name the
# licences give it.
set(known
  libfreetype=FreeType
  libz=zlib
  libpng16=libpng
  libpng=libpng
  libjpeg=libjpeg-turbo
  libcurl=libcurl
  libcurl-gnutls=libcurl
  libSDL2-2.0=SDL2
  libfribidi=FriBidi)
# The C and C++ run-time of the compiler, which every program links, and the
# sanitizers' run-times, which only the test builds link.
set(runtime libc libm libstdc++ libgcc_s libpthread libdl librt ld-linux-x86-64 ld-linux-aarch64 ld-linux
    libasan libubsan libtsan)

if(NOT EXISTS ${PROGRAM_DIR}/ZunteWayfen)
  message(FATAL_ERROR "no program in ${PROGRAM_DIR}")
endif()
file(READ ${LICENCES} licences)
file(GLOB shipped ${PROGRAM_DIR}/*.so ${PROGRAM_DIR}/*.so.*)
set(own "")
foreach(lib IN LISTS shipped)
  get_filename_component(name ${lib} NAME)
  list(APPEND own ${name})
endforeach()

set(findings "")
set(checked 0)
foreach(file ${PROGRAM_DIR}/ZunteWayfen ${shipped})
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READELF} cannot read ${file}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" soname "${entry}")
    if(soname IN_LIST own)
      continue()
    endif()
    string(REGEX REPLACE "\\.so.*$" "" stem "${soname}")
    if(stem IN_LIST runtime)
      continue()
    endif()
    set(title "")
    foreach(pair IN LISTS known)
      string(REPLACE "=" ";" parts "${pair}")
      list(GET parts 0 key)
      list(GET parts 1 value)
      if(key STREQUAL stem)
        set(title ${value})
      endif()
    endforeach()
    get_filename_component(who ${file} NAME)
    if(title STREQUAL "")
      list(APPEND findings "${who} links ${soname}, which this check does not know: name it in licenses.txt and here")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    string(FIND "${licences}" "\n${title}:" at)
    if(at EQUAL -1)
      list(APPEND findings "${who} links ${soname}, but licenses.txt has no line for ${title}")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no linked library was found: the check read nothing")
endif()
list(REMOVE_DUPLICATES findings)
if(findings)
  string(REPLACE ";" "\n" text "${findings}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${checked} links checked against ${LICENCES}")
