// The program's map view: the common view plus the command interface.
//
// Commands run through EjecutaComanda, which logs each run, does what the
// view itself knows (101 zoom in, 102 zoom out, 123 show the record's
// object, 130 follow the position again) and answers the result set for
// the command (1 when none was set), handing back the result object when
// one was set. EstadoComanda answers the state set per (id, argument);
// 101, 102 and 130 answer from the view. Tests read the logs.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommandZuntemapadv.h"
#include "VisorZuntemap.h"

class TVisor_ZuntemapPocket : public TVisor_Zuntemap_Comun {
 public:
  // One logged command run.
  struct TRegistroComanda {
    int id;
    std::string argumento;
    TElementoGPS* objeto;
    int flag;
    int valor;
    int extra;
    int resultado;
  };
  struct TEstadoComanda {
    int kind = 0;  // 1: a check item
    bool checked = false;
    bool visible = true;
    bool enabled = true;
  };

  explicit TVisor_ZuntemapPocket(TDatos_Zuntemap* datos);

  // Logs the command's id; false stops the caller (see SetPreCommandLog).
  bool PreCommandLog(const TCommandZuntemapadv& command);
  void SetPreCommandLog(bool answer) { m_preCommandLog = answer; }
  const std::vector<int>& PreCommandLogIds() const { return m_preLog; }

  // Runs the command; non-zero on success. A result object, when set for
  // the id, is written into the record's object.
  virtual int EjecutaComanda(TCommandZuntemapadv& command);
  virtual void EstadoComanda(const TCommandZuntemapadv& command, int& kind, bool& checked,
                             bool& visible, bool& enabled) const;
  // What EjecutaComanda answers for id, and the object it hands back.
  void SetResultadoComanda(int id, int result, TElementoGPS* object = nullptr);
  void SetEstadoComanda(int id, const char* argument, const TEstadoComanda& state);
  const std::vector<TRegistroComanda>& RegistroComandas() const { return m_log; }
  void BorraRegistros();

  // Starts a program (a "X.exe" name runs "X" when only that exists) with
  // the argument text; false with the reason in error.
  bool ArrancaPrograma(const char* file, const char* arguments, DString& error);

 private:
  bool ComandaPropia(TCommandZuntemapadv& command);

  bool m_preCommandLog = true;
  std::vector<int> m_preLog;
  std::vector<TRegistroComanda> m_log;
  std::map<int, std::pair<int, TElementoGPS*>> m_resultados;
  std::map<std::pair<int, std::string>, TEstadoComanda> m_estados;
};
