# One reference comparison, run by ctest as
#   cmake -DSCENE=... -DWIDTH=... -DHEIGHT=... -DFRAME=... -DMARBEC=... -DOSMESA=...
#         -DCOMPARE=... -DOUT=... -DLIMITS="--max-mae M --max-over P --min-psnr D" -P compare.cmake
# Renders the scene with both renderers, then holds the pictures' difference
# under the scene's limits.  The pictures, and the difference picture, stay
# in OUT for inspection.
foreach(var SCENE WIDTH HEIGHT FRAME MARBEC OSMESA COMPARE OUT LIMITS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare.cmake: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUT})
set(marbec_image ${OUT}/${SCENE}-marbec.ppm)
set(osmesa_image ${OUT}/${SCENE}-osmesa.ppm)
set(diff_image ${OUT}/${SCENE}-diff.ppm)

foreach(renderer MARBEC OSMESA)
  string(TOLOWER ${renderer} name)
  execute_process(COMMAND ${${renderer}} render ${SCENE} ${WIDTH} ${HEIGHT} ${FRAME} ${OUT}/${SCENE}-${name}.ppm
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCENE}: the ${name} renderer failed (${status})")
  endif()
endforeach()

separate_arguments(limits UNIX_COMMAND "${LIMITS}")
execute_process(COMMAND ${COMPARE} --diff ${diff_image} ${limits} ${marbec_image} ${osmesa_image}
                RESULT_VARIABLE status OUTPUT_VARIABLE report)
message("${SCENE} at ${WIDTH} x ${HEIGHT}, frame ${FRAME}: ${report}limits: ${LIMITS}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCENE}: the pictures differ more than the limits allow; see ${OUT}")
endif()
