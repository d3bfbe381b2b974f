#!/usr/bin/env bash
# The atlas scripts run for real across "machines" that are this one: a one-node batch
# scheduler (munged, slurmctld and slurmd, started here without an init system) for
# atlas-slurm.sh, and an sshd reached under two host names for atlas-parallel.sh, all of
# it on 127.0.0.1 on ports of its own, with keys and state made for the test in a
# temporary folder. Each merge must equal, byte for byte, the direct survey of the same
# seeds and their partners (--resumen A B --parejas). A task cancelled before it
# finishes, and a shard that fails on a host, must leave a merge that names the missing
# shard and is not taken for the whole; run again, the scripts compute that shard alone.
# Every daemon the test started is stopped by its process id, whatever the outcome.
# Exit status 77 (skipped) when not root or without the scheduler, munge, sshd, GNU
# parallel or rsync.
# Usage: atlas-repartido.sh FOLDER_OF_MUNDO_SEMILLA FOLDER_OF_THE_SCRIPTS
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
semilla=$(cd "$1" && pwd)/mundo-semilla  # the tasks run in another folder
scripts=$(cd "$2" && pwd)
mitad=2147483648

saltar() {
  echo "skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || saltar "the daemons are started as root, and this is not root"
faltan=()
for orden in munged slurmctld slurmd sbatch squeue scancel sinfo sshd ssh ssh-keygen parallel \
  rsync ss; do
  command -v "$orden" >/dev/null 2>&1 || faltan+=("$orden")
done
[ "${#faltan[@]}" -eq 0 ] || saltar "not installed: ${faltan[*]}"

trabajo=$(mktemp -d)
chmod 711 "$trabajo"  # munged wants every folder above its socket open to all
demonios=()           # process ids of the daemons started, in order
trabajos=()           # the scheduler's job ids
sshd_hecho=0          # whether the test made sshd's fixed folder /run/sshd

fallar() {
  echo "FAILED: $*"
  exit 1
}

# Stops what the test started, each by its id: the jobs first, then the daemons in the
# reverse order of their start.
limpiar() {
  local estado=$? pid i
  set +e
  if [ "${#trabajos[@]}" -gt 0 ]; then
    scancel "${trabajos[@]}" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
      [ -z "$(squeue -h -j "$(IFS=,; echo "${trabajos[*]}")" 2>/dev/null)" ] && break
      sleep 0.1
    done
  fi
  for ((i = ${#demonios[@]} - 1; i >= 0; i--)); do
    parar "${demonios[$i]}"
  done
  if [ "$estado" -ne 0 ] && [ "$estado" -ne 77 ]; then
    for registro in "$trabajo"/*.log; do
      [ -f "$registro" ] && { echo "== $registro"; tail -n 20 "$registro"; }
    done
  fi
  [ "$sshd_hecho" -eq 0 ] || rmdir /run/sshd
  rm -rf "$trabajo"
  exit "$estado"
}
trap limpiar EXIT

# Ends process $1: TERM, then KILL if it is still there after five seconds.
parar() {
  local i
  kill -TERM "$1" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Waits up to $1 seconds for the command that follows to succeed; fails with $2 if not.
esperar() {
  local segundos=$1 motivo=$2 i
  shift 2
  for ((i = 0; i < segundos * 10; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fallar "$motivo"
}

# Sets puerto to a TCP port that nothing on this machine listens on, nor one of those
# taken before.
puertos=()
puerto_libre() {
  while :; do
    puerto=$((20000 + RANDOM % 40000))
    [[ " ${puertos[*]} " == *" $puerto "* ]] && continue
    [ -z "$(ss -Hltn "sport = :$puerto")" ] && break
  done
  puertos+=("$puerto")
}

# Says what passed, with the seconds since the test began.
decir() { echo "$1 ($SECONDS s)"; }

iguales() {
  if ! cmp "$1" "$2"; then
    diff "$1" "$2" || true
    fallar "$3"
  fi
}

# --- the daemons --------------------------------------------------------------------

arrancar_munge() {
  mkdir -m 700 "$trabajo/munge"
  mkdir -m 755 "$trabajo/enchufe"
  head -c 1024 /dev/urandom >"$trabajo/munge/munge.key"
  chmod 400 "$trabajo/munge/munge.key"
  munge_socket=$trabajo/enchufe/munge.socket
  munged -F --key-file="$trabajo/munge/munge.key" --socket="$munge_socket" \
    --pid-file="$trabajo/munge/munged.pid" --seed-file="$trabajo/munge/munged.seed" \
    --log-file="$trabajo/munge/munged.log" >"$trabajo/munged.log" 2>&1 &
  demonios+=($!)
  esperar 10 "munged did not start" test -S "$munge_socket"
}

escribir_slurm_conf() {
  puerto_libre
  local puerto_ctld=$puerto
  puerto_libre
  mkdir -m 700 "$trabajo/ctld" "$trabajo/slurmd"
  # Ten cores whatever the machine has (config_overrides lets the node claim them), so
  # that every task of an array runs at once: the test waits on no queue.
  cat >"$trabajo/slurm.conf" <<EOF
ClusterName=atlas
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$puerto_ctld
SlurmdPort=$puerto
CommunicationParameters=NoInAddrAny,NoCtldInAddrAny
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$munge_socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$trabajo/ctld
SlurmctldPidFile=$trabajo/ctld/slurmctld.pid
SlurmdSpoolDir=$trabajo/slurmd
SlurmdPidFile=$trabajo/slurmd/slurmd.pid
SlurmdParameters=config_overrides
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MailProg=/bin/true
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
NodeName=atlas1 NodeAddr=127.0.0.1 NodeHostname=$(hostname -s) CPUs=10 State=UNKNOWN
PartitionName=prueba Nodes=atlas1 Default=YES MaxTime=INFINITE State=UP
EOF
  export SLURM_CONF=$trabajo/slurm.conf
}

nodo_libre() { [ "$(sinfo -h -n atlas1 -o %t)" = idle ]; }

arrancar_slurm() {
  escribir_slurm_conf
  slurmctld -D -f "$SLURM_CONF" >"$trabajo/slurmctld.log" 2>&1 &
  demonios+=($!)
  slurmd -D -f "$SLURM_CONF" -N atlas1 >"$trabajo/slurmd.log" 2>&1 &
  demonios+=($!)
  esperar 30 "the scheduler's node did not become idle" nodo_libre
}

# sshd for root with the test's key alone; the client trusts the test's host key alone.
arrancar_sshd() {
  local dir=$trabajo/ssh
  mkdir -m 700 "$dir"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/llave_maquina"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/llave_usuario"
  cp "$dir/llave_usuario.pub" "$dir/autorizadas"
  puerto_libre
  echo "[127.0.0.1]:$puerto $(cat "$dir/llave_maquina.pub")" >"$dir/conocidas"
  # StrictModes would refuse the keys for /tmp above them, open to all (with its sticky
  # bit); the test's own folders are root's alone. parallel opens many sessions at once.
  cat >"$dir/sshd_config" <<EOF
Port $puerto
ListenAddress 127.0.0.1
HostKey $dir/llave_maquina
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/autorizadas
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
X11Forwarding no
AllowTcpForwarding no
AllowAgentForwarding no
PermitTunnel no
MaxStartups 100
MaxSessions 100
EOF
  cat >"$dir/config" <<EOF
Host atlas-a atlas-b
  HostName 127.0.0.1
  Port $puerto
  User root
  IdentityFile $dir/llave_usuario
  IdentitiesOnly yes
  UserKnownHostsFile $dir/conocidas
  StrictHostKeyChecking yes
  BatchMode yes
EOF
  if [ ! -d /run/sshd ]; then
    mkdir -m 755 /run/sshd  # sshd's own, fixed when it was built
    sshd_hecho=1
  fi
  "$(command -v sshd)" -D -e -f "$dir/sshd_config" >"$trabajo/sshd.log" 2>&1 &
  demonios+=($!)
  esperar 10 "sshd did not answer" ssh -F "$dir/config" atlas-a true
}

# Whether process $1 is one of the test's daemons or runs under one.
de_la_prueba() {
  local pid=$1 padre
  while [ "$pid" -gt 1 ]; do
    [[ " ${demonios[*]} " == *" $pid "* ]] && return 0
    padre=$(awk '/^PPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
    pid=${padre:-0}
  done
  return 1
}

# Every socket that the daemons, or what they started, listen on is on 127.0.0.1. The
# scheduler's step daemons leave their parent, so they are known by name.
solo_local() {
  local linea pid
  while read -r linea; do
    for pid in $(grep -o 'pid=[0-9]*' <<<"$linea" | cut -d= -f2); do
      de_la_prueba "$pid" || [[ $linea == *'(("slurmstepd"'* ]] || continue
      [[ $(awk '{ print $5 }' <<<"$linea") == 127.0.0.1:* ]] ||
        fallar "a daemon of the test listens beyond 127.0.0.1: $linea"
    done
  done < <(ss -Hltunp)
}

# --- the batch scheduler ------------------------------------------------------------

# Submits atlas-slurm.sh with the arguments that follow the scheduler's, up to --; sets
# trabajo_id.
enviar() {
  local del_planificador=()
  while [ "$1" != -- ]; do
    del_planificador+=("$1")
    shift
  done
  shift
  trabajo_id=$(sbatch --parsable "${del_planificador[@]}" --chdir="$trabajo" \
    --output="$trabajo/tarea-%A_%a.log" "$scripts/atlas-slurm.sh" --programa "$semilla" "$@")
  trabajos+=("$trabajo_id")
}

terminado() {
  local cola
  cola=$(squeue -h -j "$1") && [ -z "$cola" ]
}

# The merge of folder $1 under plan ($2 shards, seeds $3 to $4) must be whole and equal
# the direct survey.
comprobar_entero() {
  local estado=0
  "$scripts/atlas-unir.sh" --trozos "$2" --desde "$3" --hasta "$4" --programa "$semilla" "$1" \
    >"$trabajo/unir.out" 2>"$trabajo/unir.err" || estado=$?
  [ "$estado" -eq 0 ] || { cat "$trabajo/unir.err"; fallar "the merge of $1 is not whole ($estado)"; }
  [ ! -s "$trabajo/unir.err" ] || { cat "$trabajo/unir.err"; fallar "a whole merge of $1 said the above"; }
  "$semilla" --resumen "$3" "$4" --parejas >"$trabajo/directo.tsv"
  iguales "$1/atlas.tsv" "$trabajo/directo.tsv" "the merge of $1 differs from the direct survey"
  [ ! -e "$1/atlas-parcial.tsv" ] || fallar "a part is left beside the whole in $1"
  [ -z "$(find "$1" -name '.*' -type f)" ] || fallar "temporary files are left in $1"
}

# The merge of folder $1 must name shard $2 of $3 as missing, seeds $4 to $5, and not
# be taken for the whole; sets parcial to the merge of the rest.
comprobar_falta() {
  local estado=0 plan=("${@:6}")
  "$scripts/atlas-unir.sh" "${plan[@]}" --programa "$semilla" "$1" >/dev/null \
    2>"$trabajo/unir.err" || estado=$?
  [ "$estado" -eq 1 ] || { cat "$trabajo/unir.err"; fallar "a merge without shard $2 exited $estado"; }
  grep -q -x -F "atlas-unir: shard $2 of $3 is missing: seeds $4 to $5 and $(($4 + mitad)) to $(($5 + mitad))" \
    "$trabajo/unir.err" || { cat "$trabajo/unir.err"; fallar "the merge did not name the missing shard $2"; }
  [ ! -e "$1/atlas.tsv" ] || fallar "a merge without shard $2 was taken for the whole"
  parcial=$1/atlas-parcial.tsv
  [ -f "$parcial" ] || fallar "no merge of the shards that are there"
}

# A whole array of five shards of 4003 seeds, on two cores a task.
slurm_entero() {
  enviar --array=0-4 --cpus-per-task=2 -- --trozos 5 --desde 1000 --hasta 5002 "$trabajo/slurm"
  esperar 60 "the array job did not end" terminado "$trabajo_id"
  comprobar_entero "$trabajo/slurm" 5 1000 5002
  grep -q -F 'atlas-slurm: shard 3 of 5 (seeds 3401 to 4201 and 2147487049 to 2147487849): on' \
    "$trabajo/tarea-${trabajo_id}_3.log" || fallar "task 3 did not say which shard it computes"
  grep -q 'with 2 threads$' "$trabajo/tarea-${trabajo_id}_3.log" ||
    fallar "task 3 did not take the two cores it was given"
  decir "the scheduler's five tasks merge into the direct survey of seeds 1000 to 5002 and their partners"
}

# Seeds that one thread surveys in about six seconds here, in any build.
semillas_en_seis_segundos() {
  local inicio fin
  inicio=$(date +%s%N)
  "$semilla" --resumen 0 19999 --hilos 1 >/dev/null
  fin=$(date +%s%N)
  tramo=$((20000 * 6000000000 / (fin - inicio + 1)))
  [ "$tramo" -ge 20000 ] || tramo=20000
}

tarea_corriendo() {
  [ "$(squeue -h -j "$1" -o %T)" = RUNNING ] && compgen -G "$2/.$3.*" >/dev/null
}

# Four tasks of several seconds each; task 2 cancelled while it runs.
slurm_cancelado() {
  local salida=$trabajo/cancelado fichero
  semillas_en_seis_segundos
  local plan=(--trozos 4 --desde 0 --hasta $((4 * tramo - 1)))
  enviar --array=0-3 -- "${plan[@]}" "$salida"
  printf -v fichero 'trozo-%010d-%010d.tsv' $((2 * tramo)) $((3 * tramo - 1))
  esperar 60 "task 2 did not start" tarea_corriendo "${trabajo_id}_2" "$salida" "$fichero"
  scancel "${trabajo_id}_2"
  solo_local  # while the other tasks run
  esperar 90 "the array job did not end" terminado "$trabajo_id"
  ! grep -q written "$trabajo/tarea-${trabajo_id}_2.log" || fallar "task 2 finished before it was cancelled"
  [ -z "$(find "$salida" -name ".$fichero.*")" ] || fallar "the cancelled task left its temporary file"
  comprobar_falta "$salida" 2 4 $((2 * tramo)) $((3 * tramo - 1)) "${plan[@]}"
  "$semilla" --resumen 0 $((2 * tramo - 1)) --parejas >"$trabajo/antes.tsv"
  "$semilla" --resumen $((3 * tramo)) $((4 * tramo - 1)) --parejas >"$trabajo/despues.tsv"
  "$semilla" --unir "$trabajo/antes.tsv" "$trabajo/despues.tsv" >"$trabajo/resto.tsv" 2>/dev/null
  iguales "$parcial" "$trabajo/resto.tsv" "the merge of the other shards differs from their survey"
  decir "a task cancelled while it ran left a merge that names shard 2 and is not whole"

  # Two threads a task, so that the one shard left to compute takes half the time.
  enviar --array=0-3 --cpus-per-task=2 -- "${plan[@]}" "$salida"
  esperar 60 "the array job submitted again did not end" terminado "$trabajo_id"
  grep -q 'is already in' "$trabajo/tarea-${trabajo_id}_0.log" || fallar "task 0 computed its shard again"
  comprobar_entero "$salida" 4 0 $((4 * tramo - 1))
  decir "submitted again, the array computed shard 2 alone, and the merge is whole"
}

# --- GNU parallel over ssh ----------------------------------------------------------

# atlas-parallel.sh with the arguments given, this machine's home being the test's.
correr_parallel() {
  HOME=$trabajo/casa "$scripts/atlas-parallel.sh" "$@" "$trabajo/maquinas.txt" "$trabajo/parallel" \
    >"$trabajo/parallel.out" 2>"$trabajo/parallel.err"
}

# A host's program that fails for the shard starting at seed $1, having written part of
# its survey, as a task that dies half-way does.
escribir_fallido() {
  cat >"$trabajo/fallido.sh" <<EOF
#!/usr/bin/env bash
if [ "\$2" = $1 ]; then
  "$semilla" "\$@" | head -n 3
  exit 1
fi
exec "$semilla" "\$@"
EOF
  chmod +x "$trabajo/fallido.sh"
}

parallel_por_ssh() {
  local plan=(--trozos 6 --desde 7000 --hasta 11999) estado=0 conexiones
  mkdir -m 700 "$trabajo/casa"
  # Two hosts, in both forms of a line: as many shards at once as it has cores, and 3.
  printf 'ssh -F %s atlas-a\n3/ssh -F %s atlas-b\n' "$trabajo/ssh/config" "$trabajo/ssh/config" \
    >"$trabajo/maquinas.txt"
  escribir_fallido 8666  # shard 2 of the plan: 8666 to 9499
  correr_parallel "${plan[@]}" --programa "$trabajo/fallido.sh" || estado=$?
  [ "$estado" -eq 1 ] || { cat "$trabajo/parallel.err"; fallar "atlas-parallel.sh exited $estado with a failed shard"; }
  grep -q -x -F 'atlas-parallel: 1 of the 6 shards failed' "$trabajo/parallel.err" ||
    { cat "$trabajo/parallel.err"; fallar "atlas-parallel.sh did not say a shard failed"; }
  mv "$trabajo/parallel.err" "$trabajo/parallel-fallido.err"
  comprobar_falta "$trabajo/parallel" 2 6 8666 9499 "${plan[@]}"
  conexiones=$(grep -c 'Accepted publickey for root from 127.0.0.1' "$trabajo/sshd.log")
  [ "$conexiones" -ge 6 ] || fallar "the shards did not go through ssh ($conexiones logins)"
  decir "a shard that failed on its host left a merge that names it and is not whole"

  correr_parallel "${plan[@]}" --programa "$semilla" ||
    { cat "$trabajo/parallel.err"; fallar "atlas-parallel.sh run again did not end whole"; }
  grep -q -x -F 'atlas-parallel: 1 of 6 shards to compute on the hosts of '"$trabajo/maquinas.txt"', 5 already in '"$trabajo/parallel" \
    "$trabajo/parallel.out" || { cat "$trabajo/parallel.out"; fallar "run again, it did not compute the missing shard alone"; }
  comprobar_entero "$trabajo/parallel" 6 7000 11999
  [ -z "$(find ~root -maxdepth 1 -name 'trozo-*.tsv*' -newer "$trabajo/maquinas.txt")" ] ||
    fallar "the hosts' copies of the shards were not removed"
  decir "run again over ssh, the shards merge into the direct survey of seeds 7000 to 11999 and their partners"
}

arrancar_munge
arrancar_slurm
arrancar_sshd
solo_local
decir "munged, the scheduler and sshd listen on 127.0.0.1 alone"
slurm_entero
slurm_cancelado
parallel_por_ssh
solo_local
